// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EditionsDUnePhoto.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Views/Inspector/BoutonAMenuDiffere.h"
#include "Views/Inspector/CategoryPicker.h"

#include <QAction>
#include <QMenu>

#include "Views/Inspector/InspecteurDeTest.h"

#include <future>

namespace {

using namespace Qt::StringLiterals;

// Drives the edits of one photo through EditionsDUnePhoto and checks each in three places: the
// photo in memory, the undo stack `pile`, and the copy read back by enBase(). Flags, choices and
// categories go through bindings or direct calls that do nothing when the value is already there;
// keywords and texts are written first, then handed to a hook that records the step. A test that
// asks enregistre() whether an edit saved calls laisserEnAttente() before that edit. Changes that
// `editions` picks up by observing the photo need laisserPasser() before they are checked.
struct AnInspectorEdit : ::testing::Test, InspecteurDeTest {
    // A background job's write of the photo on a context of its own thread, then its save taken
    // into the main context.
    void enFond(const std::function<void(Photo&)>& ecrire)
    {
        // Read on the calling thread, so that the worker gets a plain value and never touches
        // `photo`, which belongs to the main context.
        const QUuid id = photo->identifier();
        // The job captures by reference; get() blocks until it ends, which keeps `id` and `ecrire`
        // alive, and rethrows here whatever it threw.
        std::async(std::launch::async, [&] {
            auto fond = conteneur->nouveauContexte();
            // The photo must have been saved beforehand: a new context reads the store, and
            // front() needs a non-empty result.
            ecrire(*fond->fetch<Photo>(QSet<QUuid>{id}).front());
            fond->save();
        }).get();
        laisserPasser();
    }

    // Leaves the photo one step short of ready: an English caption and four English keywords,
    // saved. In the tests below a fifth keyword turns the status to `pret`.
    void decrireSansLeCinquiemeMotCle()
    {
        photo->setCaptionEN(u"A harbour at dawn"_s);
        photo->setTagsEN({u"harbour"_s, u"dawn"_s, u"boat"_s, u"sea"_s});
        contexte().save();
        laisserPasser();
    }
};

} // namespace

TEST_F(AnInspectorEdit, setsAFlagAsOneStepAndNothingWhenTheValueIsAlreadyThere)
{
    const Liaison<bool> liaison
        = editions.liaisonDrapeau(&Photo::modelRelease, &Photo::setModelRelease, u"Changement d'autorisation"_s);
    laisserEnAttente();
    // The flag starts false, so this write changes nothing: no step, no save. The write of true
    // below goes through the same binding and gives one of each.
    liaison.ecrire(false);
    EXPECT_EQ(0, pile.count());
    EXPECT_FALSE(enregistre());

    liaison.ecrire(true);
    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(u"Changement d'autorisation"_s, pile.undoText());
    EXPECT_TRUE(enregistre());
    EXPECT_TRUE(enBase(photo)->modelRelease());
    pile.undo();
    EXPECT_FALSE(enBase(photo)->modelRelease());
    pile.redo();
    EXPECT_TRUE(enBase(photo)->modelRelease());
}

TEST_F(AnInspectorEdit, setsAChoiceAsOneStepAndNothingWhenTheValueIsAlreadyThere)
{
    const Liaison<QString> liaison = editions.liaisonChoix(
        &Photo::sourceNumerique, &Photo::setSourceNumerique, u"Changement d'origine de l'image"_s);
    laisserEnAttente();
    // A null string equals the unset value, so this counts as no change.
    liaison.ecrire(QString());
    EXPECT_EQ(0, pile.count());
    EXPECT_FALSE(enregistre());
    liaison.ecrire(u"digitalCapture"_s);
    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(u"digitalCapture"_s, enBase(photo)->sourceNumerique());
    pile.undo();
    EXPECT_EQ(QString(), enBase(photo)->sourceNumerique());
}

namespace {

// Two first-level topics and their first children, taken from the topic table.
struct Sujets {
    // Members are initialised in the order they are declared, so `a` must stay before `a1` and
    // `a2`, and `b` before `b1`. The table must hold at least two roots, the first with two
    // children.
    QString a = MediaTopics::racines().at(0).id();
    QString a1 = MediaTopics::enfants(a).at(0).id();
    QString a2 = MediaTopics::enfants(a).at(1).id();
    QString b = MediaTopics::racines().at(1).id();
    QString b1 = MediaTopics::enfants(b).at(0).id();
};

// `principale` and `secondaire` are the pair the photo starts with, `code` is the topic picked,
// and `sousCategorie` says whether it was picked as a sub-category. The last two are the pair
// expected afterwards.
struct CasDeCategorie {
    const char* nom;
    QString principale, secondaire;
    QString code;
    bool sousCategorie;
    QString principaleApres, secondaireApres;
};

} // namespace

TEST_F(AnInspectorEdit, changesTheCategoryPairAsOneStepOrNotAtAll)
{
    const Sujets s;
    // A code taken to be outside the topic table, so no parent can be found for it. The case that
    // uses it expects it to survive a change of category.
    const QString inconnue = u"medtop:99999999"_s;
    // From (a, a1), picking b1 as a sub-category brings its parent along and gives (b, b1), while
    // picking b as a category gives (b, empty), because a1 belongs to a. From (b, a2), picking a
    // gives (a, a2), because a2 is already a child of a.
    const CasDeCategorie cas[] = {
        {"the category it has", s.a, s.a1, s.a, false, s.a, s.a1},
        {"a sub-category of another parent", s.a, s.a1, s.b1, true, s.b, s.b1},
        {"a category clearing a sub-category of another parent", s.a, s.a1, s.b, false, s.b, QString()},
        {"a category keeping its own sub-category", s.b, s.a2, s.a, false, s.a, s.a2},
        {"a category keeping an unknown sub-category", s.a, inconnue, s.b, false, s.b, inconnue},
        {"the empty sub-category", s.a, s.a1, QString(), true, s.a, QString()},
    };
    for (const CasDeCategorie& c : cas) {
        SCOPED_TRACE(c.nom);
        photo->setPrimaryCategory(c.principale);
        photo->setSecondaryCategory(c.secondaire);
        contexte().save();
        // The same photo and stack serve every case, so the stack is emptied for the counts below
        // to start from zero.
        pile.clear();
        laisserEnAttente();

        editions.changerCategorie(c.code, c.sousCategorie);
        EXPECT_EQ(c.principaleApres, photo->primaryCategory());
        EXPECT_EQ(c.secondaireApres, photo->secondaryCategory());
        // Either half of the pair is enough to make a change. The first case changes neither, so
        // it expects no step and no save.
        const bool change = c.principaleApres != c.principale || c.secondaireApres != c.secondaire;
        EXPECT_EQ(change ? 1 : 0, pile.count());
        EXPECT_EQ(change, enregistre());
        if (!change)
            continue;
        EXPECT_EQ(u"Changement de catégorie"_s, pile.undoText());
        // A single undo must bring back both halves, which is why they share one step.
        pile.undo();
        EXPECT_EQ(c.principale, enBase(photo)->primaryCategory());
        EXPECT_EQ(c.secondaire, enBase(photo)->secondaryCategory());
        pile.redo();
        EXPECT_EQ(c.principaleApres, enBase(photo)->primaryCategory());
        EXPECT_EQ(c.secondaireApres, enBase(photo)->secondaryCategory());
    }
}

TEST_F(AnInspectorEdit, promotesAPhotoToProcessOnItsFifthKeywordAndKeepsItReadyOnUndo)
{
    decrireSansLeCinquiemeMotCle();
    const QStringList avant = photo->tagsEN();
    const QStringList manuels = photo->manualTags();
    // The binding is static and knows no undo stack: it only writes the list. The step and the
    // promotion come from the hook called next, with the keywords before and after and the manual
    // keywords before.
    Liaison<QStringList> liaison = EditionsDUnePhoto::liaisonMotsCles(photo, MetadataLanguage::anglais);
    liaison.ecrire(avant + QStringList{u"gull"_s});
    editions.crochetDeMotsCles(photo, MetadataLanguage::anglais)(avant, photo->tagsEN(), manuels);
    EXPECT_EQ(u"pret"_s, enBase(photo)->statusRaw());
    // Only the added keyword becomes manual; the four set directly on the photo do not.
    EXPECT_EQ(QStringList{u"gull"_s}, enBase(photo)->manualTags());

    pile.undo();
    EXPECT_EQ(avant, enBase(photo)->tagsEN());
    EXPECT_EQ(manuels, enBase(photo)->manualTags());
    // Gives anything that reacts to the undo its turn. The photo is back to four keywords, yet it
    // must stay ready.
    laisserPasser();
    EXPECT_EQ(u"pret"_s, enBase(photo)->statusRaw());
}

TEST_F(AnInspectorEdit, leavesTheStatusOfAnExportedPhoto)
{
    // Set before the description is completed, so that the fifth keyword meets a status that must
    // not be replaced.
    photo->setStatusRaw(u"exporte"_s);
    decrireSansLeCinquiemeMotCle();
    const QStringList avant = photo->tagsEN();
    EditionsDUnePhoto::liaisonMotsCles(photo, MetadataLanguage::anglais).ecrire(avant + QStringList{u"gull"_s});
    editions.inscrireModificationDeMotsCles(photo, MetadataLanguage::anglais, avant, photo->tagsEN(), {});
    EXPECT_EQ(u"exporte"_s, enBase(photo)->statusRaw());
}

TEST_F(AnInspectorEdit, promotesThePhotoShownWhenABackgroundSaveCompletesItsDescription)
{
    // Five keywords without a caption are not enough: the status stays `aTraiter` until the
    // background job adds the caption.
    photo->setTagsEN({u"harbour"_s, u"dawn"_s, u"boat"_s, u"sea"_s, u"gull"_s});
    contexte().save();
    laisserPasser();
    EXPECT_EQ(u"aTraiter"_s, enBase(photo)->statusRaw());

    enFond([](Photo& p) { p.setCaptionEN(u"A harbour at dawn"_s); });
    EXPECT_EQ(u"A harbour at dawn"_s, photo->captionEN());
    EXPECT_EQ(u"pret"_s, photo->statusRaw());
    EXPECT_EQ(u"pret"_s, enBase(photo)->statusRaw());
    // The promotion is saved without an undo step, as no edit by hand caused it.
    EXPECT_EQ(0, pile.count());
}

TEST_F(AnInspectorEdit, savesNothingForAChangeOfAnUntrackedFieldOrForAnotherPhotoShown)
{
    using Ecriture = std::function<void(Photo&)>;
    // None of these fields is followed, so each write stays pending in the context.
    const std::pair<const char*, Ecriture> ecritures[] = {
        {"tagsFR", [](Photo& p) { p.setTagsFR({u"port"_s}); }},
        {"titre", [](Photo& p) { p.setTitre(u"Après"_s); }},
        {"titreFR", [](Photo& p) { p.setTitreFR(u"Après"_s); }},
    };
    for (const auto& [nom, ecrire] : ecritures) {
        SCOPED_TRACE(nom);
        ecrire(*photo);
        laisserPasser();
        EXPECT_FALSE(enregistre());
    }
    contexte().save();

    // Another photo, with other tracked values, is shown: nothing is saved.
    auto autre = nouvellePhoto(u"b.jpg"_s);
    autre->setCaptionEN(u"Autre"_s);
    laisserEnAttente();
    // Showing another photo must take its values as the new starting point; compared with the
    // former photo's, its caption would pass for an edit.
    editions.montrer(autre);
    laisserPasser();
    EXPECT_FALSE(enregistre());
    // Its own tracked fields are followed from then on; the former photo's are not.
    photo->setCity(u"Brest"_s);
    laisserPasser();
    EXPECT_FALSE(enregistre());
    autre->setCity(u"Brest"_s);
    laisserPasser();
    EXPECT_TRUE(enregistre());
}

TEST_F(AnInspectorEdit, undoesATextEditOfTheFormerPhotoOnceAnotherIsShown)
{
    photo->setTitre(u"Après"_s);
    // The text is already on the photo; the hook is only told the values before and after and
    // records the step for the photo it was given.
    editions.crochetDeTexte(photo, &Photo::setTitre, u"Modification du titre"_s)(u"Avant"_s, u"Après"_s);
    auto autre = nouvellePhoto(u"b.jpg"_s);
    editions.montrer(autre);
    pile.undo();
    EXPECT_EQ(u"Avant"_s, photo->titre());
    EXPECT_EQ(u"Avant"_s, enBase(photo)->titre());
    // A new photo's title is also "Avant", so this shows that the undo left it alone.
    EXPECT_EQ(u"Avant"_s, autre->titre());
}

TEST_F(AnInspectorEdit, restoresTheDateAndItsUncertaintyOnUndo)
{
    const QDateTime choisie(QDate(2024, 6, 1), QTime(0, 0));
    // Set first so that the date change has a flag to clear. The photo has no date yet, so undo
    // must bring back both the absent date and the flag.
    photo->setDateIsUncertain(true);
    contexte().save();
    editions.changerDate(choisie);
    EXPECT_FALSE(photo->dateIsUncertain());
    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(u"Changement de date"_s, pile.undoText());

    pile.undo();
    EXPECT_EQ(std::nullopt, enBase(photo)->dateTaken());
    EXPECT_TRUE(enBase(photo)->dateIsUncertain());
    pile.redo();
    EXPECT_EQ(choisie, enBase(photo)->dateTaken());
    EXPECT_FALSE(enBase(photo)->dateIsUncertain());

    // The same date again is one more step.
    editions.changerDate(choisie);
    EXPECT_EQ(2, pile.count());
}

TEST_F(AnInspectorEdit, appliesAndSavesEveryEditWithoutAnUndoStack)
{
    EditionsDUnePhoto sansPile(contexte(), nullptr, settings);
    // poserBooleen() takes no photo and acts on the one shown, so this must come first.
    sansPile.montrer(photo);
    laisserEnAttente();
    sansPile.poserBooleen(true, &Photo::editorialOnly, &Photo::setEditorialOnly, u"Changement d'autorisation"_s);
    EXPECT_TRUE(enregistre());
    EXPECT_TRUE(enBase(photo)->editorialOnly());
    EXPECT_EQ(0, pile.count());
}

TEST_F(AnInspectorEdit, picksASubCategoryWithItsParentInOneStepThroughThePicker)
{
    const Sujets s;
    // Without a category, the sub-category picker offers every topic under its parent's section.
    CategoryPicker sousCategorie(editions.liaisonCategorie(true), false, photo->primaryCategory());
    // The menu is filled on demand; its actions can be read only after this.
    sousCategorie.bouton()->remplir();
    // Only the first match is triggered but every match is counted, so the check below also fails
    // if the topic is listed twice.
    int trouvees = 0;
    for (QAction* action : sousCategorie.bouton()->menu()->actions())
        if (action->data().toString() == s.b1 && ++trouvees == 1)
            action->trigger();
    ASSERT_EQ(1, trouvees);
    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(s.b, enBase(photo)->primaryCategory());
    EXPECT_EQ(s.b1, enBase(photo)->secondaryCategory());
    pile.undo();
    EXPECT_EQ(QString(), enBase(photo)->primaryCategory());
    EXPECT_EQ(QString(), enBase(photo)->secondaryCategory());
}
