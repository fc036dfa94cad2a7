// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/Restauration.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QUndoStack>

#include "support/BibliothequeTemporaire.h"
#include "support/MagasinDeTest.h"

#include <gtest/gtest.h>

namespace {

// The literals hold accents and umlauts, so they are decoded explicitly as UTF-8.
QString t(const char* texte)
{
    return QString::fromUtf8(texte);
}

// Field numbers as they appear in the champ part of the journal's keys and of a step's references.
// They have to stay equal to the numbering Annulations uses.
constexpr int rangTitre = 2, rangTagsEN = 4, rangTitreAllemand = 8;

// A library in memory, a window's undo stack, and the edits of a user and of background jobs as
// the rest of the application makes them: a user edit is applied, saved and registered with
// closures that fetch their photos again; a background write runs inside Annulations::suivre.
struct AnUndoEngine : ::testing::Test, BibliothequeTemporaire {
    AnUndoEngine() : BibliothequeTemporaire(enMemoire) {}
    // As a member of the derived struct, the stack is destroyed before the library base. The
    // steps' closures hold a raw pointer to the context, so they must go first.
    QUndoStack pile;

    std::shared_ptr<Photo> nouvellePhoto(const char* titre = "Avant")
    {
        auto photo = std::make_shared<Photo>(t("a.jpg"), t("/photos/a.jpg"), t("jpg"));
        photo->setTitre(t(titre));
        contexte().insert(photo);
        // Saved at once, so each test starts from a stored title and a context with no pending
        // change.
        contexte().save();
        return photo;
    }

    // The inspector's edit of one text field of one photo.
    void modifierTexte(const std::shared_ptr<Photo>& photo, void (Photo::*setter)(const QString&),
        QString (Photo::*getter)() const, const QString& nouveau, QUndoStack* gestionnaire)
    {
        // The identifier and the former text are read before the setter runs; afterwards the
        // former text would be lost. The closures keep the identifier rather than the photo, so a
        // step does not hold the object alive.
        const QUuid id = photo->identifier();
        const QString ancien = ((*photo).*getter)();
        ((*photo).*setter)(nouveau);
        Enregistrement::save(contexte());
        // The context's address is copied into a local so that the closures capture the pointer
        // and not the fixture. Capturing by value also copies the text behind the reference, which
        // outlives this call.
        ModelContext* c = &contexte();
        // Registration comes last because it does not run the redo closure: the edit must already
        // be applied and saved.
        Annulations::inscrire(
            t("Modification du titre"), gestionnaire,
            [=] {
                restaurerTexte({{id, ancien}}, *c, setter);
            },
            [=] {
                restaurerTexte({{id, nouveau}}, *c, setter);
            });
    }
    void modifierLeTitre(const std::shared_ptr<Photo>& photo, const char* nouveau)
    {
        modifierTexte(photo, &Photo::setTitre, &Photo::titre, t(nouveau), &pile);
    }

    void modifierLesMotsCles(const std::shared_ptr<Photo>& photo, const QStringList& nouveaux)
    {
        // Follows the same order as the text edit, with whole lists: undo puts back the complete
        // former list, and the merge with later background keywords is left to Annulations.
        const QUuid id = photo->identifier();
        const QStringList anciens = photo->tagsEN();
        photo->setTagsEN(nouveaux);
        Enregistrement::save(contexte());
        ModelContext* c = &contexte();
        Annulations::inscrire(
            t("Modification des mots-clés"), &pile,
            [=] {
                restaurerListe({{id, anciens}}, *c, &Photo::setTagsEN);
            },
            [=] {
                restaurerListe({{id, nouveaux}}, *c, &Photo::setTagsEN);
            });
    }

    void enArrierePlan(const QList<std::shared_ptr<Photo>>& photos, const std::function<void()>& ecriture)
    {
        // The write has to happen inside the call: Annulations can only notice a change by
        // comparing the listed photos before and after it. The save then follows, as a job would
        // do it.
        Annulations::suivre(photos, ecriture);
        contexte().save();
    }

    QString titreEnBase(const std::shared_ptr<Photo>& photo)
    {
        // A second context reads what was saved, where the test's own context would return the
        // object in memory, changed or not. A missing photo gives a visible marker in the failure
        // message.
        auto autre = conteneur->nouveauContexte();
        const auto photos = autre->fetch<Photo>(QSet<QUuid>{photo->identifier()});
        return photos.isEmpty() ? t("<absente>") : photos[0]->titre();
    }
};

} // namespace

TEST_F(AnUndoEngine, undoesAndRedoesAStepWithNoBackgroundWriteUnderItsName)
{
    auto photo = nouvellePhoto("Avant");
    int annulations = 0, retablissements = 0;
    Annulations::inscrire(
        t("Renommage"), &pile,
        [&] {
            ++annulations;
            photo->setTitre(t("Avant"));
        },
        [&] {
            ++retablissements;
            photo->setTitre(t("Après"));
        });
    EXPECT_EQ(annulations + retablissements, 0) << "the operation is applied before it registers";
    EXPECT_EQ(pile.undoText(), t("Renommage"));
    // Several rounds show that a step can be replayed without wearing out: each round runs each
    // closure exactly once, and the name moves between the undo and redo sides.
    for (int tour = 1; tour <= 3; ++tour) {
        pile.undo();
        EXPECT_EQ(photo->titre(), t("Avant"));
        EXPECT_EQ(pile.redoText(), t("Renommage"));
        pile.redo();
        EXPECT_EQ(photo->titre(), t("Après"));
        EXPECT_EQ(pile.undoText(), t("Renommage"));
        EXPECT_EQ(annulations, tour);
        EXPECT_EQ(retablissements, tour);
    }
    ASSERT_EQ(Annulations::inscriptionsVivantes().size(), 1);
    // With no background write there was no conflict to remember, so the step holds no reference
    // value.
    EXPECT_TRUE(Annulations::inscriptionsVivantes()[0]->references.isEmpty());
}

TEST_F(AnUndoEngine, registersNothingWithoutAnUndoStack)
{
    auto photo = nouvellePhoto();
    // A live step and a journaled write come first, so that the counter and the lists compared
    // below are not simply zero.
    modifierLeTitre(photo, "Titre");
    enArrierePlan({photo}, [&] { photo->setCity(t("Lyon")); });
    const qint64 compteur = Annulations::compteur();
    const auto vivantes = Annulations::inscriptionsVivantes().size();
    const auto journal = Annulations::journal().size();
    // Without a stack the edit is still applied and saved. Only the registration is skipped, and
    // it takes no number.
    modifierTexte(photo, &Photo::setTitre, &Photo::titre, t("Encore"), nullptr);
    EXPECT_EQ(Annulations::compteur(), compteur);
    EXPECT_EQ(Annulations::inscriptionsVivantes().size(), vivantes);
    EXPECT_EQ(Annulations::journal().size(), journal);
    EXPECT_EQ(photo->titre(), t("Encore"));
}

TEST_F(AnUndoEngine, keepsABackgroundTitleOnUndoAndRedoOfAnOlderEdit)
{
    auto photo = nouvellePhoto("Avant");
    modifierLeTitre(photo, "Utilisateur");
    // The step is held apart from the stack so its references can be examined after the undo.
    const auto etape = Annulations::inscriptionsVivantes().last();
    enArrierePlan({photo}, [&] { photo->setTitre(t("Analyse")); });

    // The closure writes "Avant", then the rebase puts "Analyse" back, because the background
    // changed the title after the step was registered.
    pile.undo();
    EXPECT_EQ(photo->titre(), t("Analyse"));
    EXPECT_EQ(titreEnBase(photo), t("Analyse")) << "the rebase saves what it writes";
    EXPECT_FALSE(contexte().hasChanges());
    // The reference keeps the value the step itself left, "Avant", although the photo shows
    // "Analyse". The next redo can then tell the step's own value from the background's.
    EXPECT_EQ(etape->references.value({photo->identifier(), rangTitre}), QVariant(t("Avant")));

    // The conflict persists in both directions: redo would write "Utilisateur" and the second undo
    // "Avant", yet the background title stays each time.
    pile.redo();
    EXPECT_EQ(photo->titre(), t("Analyse"));
    pile.undo();
    EXPECT_EQ(photo->titre(), t("Analyse"));
}

TEST_F(AnUndoEngine, undoesTheEditWhenTheBackgroundWroteTheSameTitleOrPutItBack)
{
    {
        auto photo = nouvellePhoto("Avant");
        modifierLeTitre(photo, "Utilisateur");
        const qint64 compteur = Annulations::compteur();
        // Writing the value already there is no change, so the step meets no later write and its
        // undo goes straight to "Avant".
        enArrierePlan({photo}, [&] { photo->setTitre(t("Utilisateur")); });
        EXPECT_EQ(Annulations::compteur(), compteur) << "nothing changed, nothing journaled";
        pile.undo();
        EXPECT_EQ(photo->titre(), t("Avant"));
    }
    {
        auto photo = nouvellePhoto("Avant");
        modifierLeTitre(photo, "Utilisateur");
        // Two real changes are journaled here, but they cancel out: the title ends as the step
        // left it. What counts is the net effect since the step, not the mere presence of entries.
        enArrierePlan({photo}, [&] { photo->setTitre(t("Analyse")); });
        enArrierePlan({photo}, [&] { photo->setTitre(t("Utilisateur")); });
        pile.undo();
        EXPECT_EQ(photo->titre(), t("Avant"));
        pile.redo();
        EXPECT_EQ(photo->titre(), t("Utilisateur"));
    }
}

TEST_F(AnUndoEngine, mergesKeywordsOfAnUndoneEditWithThoseABackgroundWriteAdded)
{
    auto photo = nouvellePhoto();
    // The starting list is saved without a step, so the only step on the stack is the removal of
    // "nuit".
    photo->setTagsEN({t("Paris"), t("nuit")});
    contexte().save();
    modifierLesMotsCles(photo, {t("Paris")});
    enArrierePlan({photo}, [&] { photo->setTagsEN({t("Paris"), t("pont")}); });

    // The closure restores {Paris, nuit}, and the rebase adds "pont", which the background
    // introduced after the step. The current list gives the order, with the returning keyword at
    // the end: {Paris, pont, nuit}.
    pile.undo();
    EXPECT_EQ(photo->tagsEN(), (QStringList{t("Paris"), t("pont"), t("nuit")}));
    // Redo removes "nuit" again and leaves "pont", which the step knows nothing of. The second
    // undo gives the same list as the first, without duplicates.
    pile.redo();
    EXPECT_EQ(photo->tagsEN(), (QStringList{t("Paris"), t("pont")}));
    pile.undo();
    EXPECT_EQ(photo->tagsEN(), (QStringList{t("Paris"), t("pont"), t("nuit")}));
}

TEST_F(AnUndoEngine, keepsATranslatedSheetTitleWrittenAfterAnEdit)
{
    auto photo = nouvellePhoto();
    photo->setTitreAllemand(t("Brücke"));
    contexte().save();
    modifierTexte(photo, &Photo::setTitreAllemand, &Photo::titreAllemand, t("Alte Brücke"), &pile);
    enArrierePlan({photo}, [&] {
        photo->setTitreAllemand(t("Die alte Brücke"));
        photo->setLegendeAllemand(t("Am Abend"));
    });
    // The step touched only the German title, where the later text wins over "Brücke". The caption
    // written in the same background job is outside the step and is left as it is.
    pile.undo();
    EXPECT_EQ(photo->titreAllemand(), t("Die alte Brücke"));
    EXPECT_EQ(photo->legendeAllemand(), t("Am Abend"));
}

TEST_F(AnUndoEngine, leavesTheUndoOfAnotherPhotoUntouchedByABackgroundWrite)
{
    auto a = nouvellePhoto("A");
    auto b = nouvellePhoto("B");
    modifierLeTitre(b, "B modifiée");
    // The write is journaled while a step is live, but under the key of photo a. Keys pair a photo
    // with a field, so the title of b meets no conflict.
    enArrierePlan({a}, [&] { a->setTitre(t("A analysée")); });
    pile.undo();
    EXPECT_EQ(b->titre(), t("B"));
    EXPECT_EQ(a->titre(), t("A analysée"));
}

TEST_F(AnUndoEngine, savesOnceMoreOnlyWhenTheRebaseWroteSomething)
{
    auto photo = nouvellePhoto("Avant");
    modifierLeTitre(photo, "Utilisateur");
    // Pending events are handled before the spy exists, so notices of the saves made so far are
    // not counted with those of the undo.
    QCoreApplication::processEvents();
    QSignalSpy sauvegardes(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre);
    pile.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(sauvegardes.size(), 1) << "only the step's own save";

    pile.redo();
    // The redo leaves the step applied, and the title written here then conflicts with it, which
    // gives the next undo something to rebase. These saves are cleared from the spy before that
    // undo.
    enArrierePlan({photo}, [&] {
        photo->setTitre(t("Analyse"));
        photo->setTagsEN({t("pont")});
    });
    QCoreApplication::processEvents();
    sauvegardes.clear();
    pile.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(sauvegardes.size(), 2) << "the step's save, then one for the rebase";
}

TEST_F(AnUndoEngine, journalsNothingWhileNoStepIsLive)
{
    auto photo = nouvellePhoto();
    modifierLeTitre(photo, "Titre");
    // Emptying the stack ends its steps. The background write must still run, exactly once, but
    // there is no step left for which to record it.
    pile.clear();
    const qint64 compteur = Annulations::compteur();
    const auto journal = Annulations::journal();
    int executions = 0;
    enArrierePlan({photo}, [&] {
        ++executions;
        photo->setTitre(t("Analyse"));
    });
    EXPECT_EQ(executions, 1);
    EXPECT_EQ(Annulations::compteur(), compteur);
    EXPECT_EQ(Annulations::journal().size(), journal.size());
}

TEST_F(AnUndoEngine, journalsEachChangedTrackedFieldOfTheListedPhotosUnderOneNumber)
{
    auto a = nouvellePhoto("A");
    auto b = nouvellePhoto("B");
    auto c = nouvellePhoto("C");
    modifierLeTitre(a, "A1");
    const qint64 compteur = Annulations::compteur();
    // The journal is shared and may already hold entries, so the new ones are read from this
    // position on.
    const auto debut = Annulations::journal().size();
    // Three writes must leave no trace: the two English descriptions, a field that is not tracked,
    // and the title of c, which is missing from the list of photos.
    enArrierePlan({a, b}, [&] {
        for (const auto& p : {a, b}) {
            p->setTitre(p->titre() + t(" (analyse)"));
            p->setTagsEN({t("mot")});
            p->setDescriptionEN(t("pas suivie"));
        }
        c->setTitre(t("pas dans la liste"));
    });
    EXPECT_EQ(Annulations::compteur(), compteur + 1);
    const auto journal = Annulations::journal().mid(debut);
    ASSERT_EQ(journal.size(), 4);
    // Two photos with two changed fields each give four entries, by photo in the order of the list
    // and then by field number, all under the number of the single call.
    const QList<QPair<QUuid, int>> attendues{{a->identifier(), rangTitre}, {a->identifier(), rangTagsEN},
        {b->identifier(), rangTitre}, {b->identifier(), rangTagsEN}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(journal[i].numero, compteur + 1);
        EXPECT_EQ(journal[i].cle.photo, attendues[i].first) << i;
        EXPECT_EQ(journal[i].cle.champ, attendues[i].second) << i;
    }
    // An entry keeps the value found just before the write: "A1", the user's title, and not the
    // initial "A". The last one is the empty keyword list b had.
    EXPECT_EQ(journal[0].avant, QVariant(t("A1")));
    EXPECT_EQ(journal[3].avant, QVariant(QStringList()));
    EXPECT_EQ(Annulations::contexte(), &contexte());

    // A call that changes only an untracked field takes no number. Nor does one with an empty
    // list, even though its title does change.
    enArrierePlan({a}, [&] { a->setDescriptionEN(t("encore")); });
    enArrierePlan({}, [&] { a->setTitre(t("sans liste")); });
    EXPECT_EQ(Annulations::compteur(), compteur + 1);
    EXPECT_EQ(Annulations::journal().size(), debut + 4);
}

TEST_F(AnUndoEngine, journalsASheetFieldOnlyWhenTheSheetBytesChange)
{
    auto photo = nouvellePhoto();
    photo->setTitreAllemand(t("Alt"));
    contexte().save();
    modifierLeTitre(photo, "Titre");
    const auto debut = Annulations::journal().size();
    // Equal bytes in a new array are not a change, so rewriting the sheets as they are journals
    // nothing.
    enArrierePlan({photo}, [&] { photo->setAutresLangues(QByteArray(photo->autresLangues())); });
    EXPECT_EQ(Annulations::journal().size(), debut);
    // The German title is journaled under its own field number with its former text, not as one
    // block of sheet data.
    enArrierePlan({photo}, [&] { photo->setTitreAllemand(t("Neu")); });
    ASSERT_EQ(Annulations::journal().size(), debut + 1);
    EXPECT_EQ(Annulations::journal().last().cle.champ, rangTitreAllemand);
    EXPECT_EQ(Annulations::journal().last().avant, QVariant(t("Alt")));
}

TEST_F(AnUndoEngine, prunesTheJournalEntriesNoLiveStepCanNeed)
{
    auto photo = nouvellePhoto();
    QUndoStack autrePile;
    // The names n to n + 5 show that registrations and journaled writes draw on one counter, each
    // taking the next number.
    const auto ecrire = [&](const char* titre) { enArrierePlan({photo}, [&] { photo->setTitre(t(titre)); }); };

    modifierTexte(photo, &Photo::setTitre, &Photo::titre, t("Z"), &autrePile); // n
    ecrire("j1");                                                              // n + 1
    modifierLeTitre(photo, "A");                                               // n + 2
    ecrire("j2");                                                              // n + 3
    modifierLeTitre(photo, "B");                                               // n + 4
    ecrire("j3");                                                              // n + 5
    // Six numbers were taken, n to n + 5, so n is the present counter minus 5. Working from it
    // avoids assuming where the counter stood when the test began.
    const qint64 n = Annulations::compteur() - 5;
    QList<qint64> numeros;
    for (const auto& e : Annulations::journal())
        numeros.push_back(e.numero);
    ASSERT_EQ(numeros, (QList<qint64>{n + 1, n + 3, n + 5}));

    // The step numbered n goes with its stack, so the oldest live step is n + 2. A step needs only
    // the writes that came after it, which makes entry n + 1 useless. The check follows a new
    // registration, made for "C".
    autrePile.clear();
    modifierLeTitre(photo, "C");
    numeros.clear();
    for (const auto& e : Annulations::journal())
        numeros.push_back(e.numero);
    EXPECT_EQ(numeros, (QList<qint64>{n + 3, n + 5}));

    // The only step left after this is the new one for "D", and all the journaled writes are older
    // than it.
    pile.clear();
    modifierLeTitre(photo, "D");
    EXPECT_TRUE(Annulations::journal().isEmpty()) << "no step was left to need the entries";
}

TEST_F(AnUndoEngine, runsTheStepWithoutRebaseOnceItsStoreIsClosed)
{
    auto photo = nouvellePhoto("Avant");
    int annulations = 0;
    // These closures stay away from the store. Those of the fixture's edits hold a pointer to the
    // context, which would be dangling once the container is closed.
    Annulations::inscrire(
        t("Traduction"), &pile, [&] { ++annulations; }, [] {});
    // A journaled title leaves the step something that could call for a rebase; without it the
    // undo would not exercise the closed store.
    enArrierePlan({photo}, [&] { photo->setTitre(t("Analyse")); });
    ASSERT_NE(Annulations::contexte(), nullptr);
    // The photo is released before its container. Annulations must then give a null context, and
    // the undo still runs its closure once.
    photo.reset();
    conteneur.reset();
    EXPECT_EQ(Annulations::contexte(), nullptr);
    pile.undo();
    EXPECT_EQ(annulations, 1);
}

TEST(PhotosWithIdentifiers, giveNothingForAnEmptySet)
{
    auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    auto photo = std::make_shared<Photo>(t("a.jpg"), t("/a.jpg"), t("jpg"));
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().save();
    // An empty set is a valid request with an empty answer; it must not be taken as "no filter"
    // and return the stored photo.
    EXPECT_TRUE((*photosAvecIdentifiants({}, conteneur->mainContext())).isEmpty());
    // An identifier that matches no photo is passed over without an error, so the result may be
    // smaller than the set.
    EXPECT_EQ(
        (*photosAvecIdentifiants({photo->identifier(), QUuid::createUuid()}, conteneur->mainContext())).size(), 1);
}

TEST(PhotosWithIdentifiers, tellAFailedReadFromPhotosThatAreGone)
{
    // This library is on disk, since its file has to be reached by path from outside the
    // container.
    BibliothequeTemporaire bibliotheque;
    const auto& conteneur = bibliotheque.conteneur;
    auto photo = std::make_shared<Photo>(t("a.jpg"), t("/a.jpg"), t("jpg"));
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().save();
    // For an unknown identifier the read succeeds and finds nothing, which is the answer to keep
    // apart from the failure below.
    EXPECT_TRUE((*photosAvecIdentifiants({QUuid::createUuid()}, conteneur->mainContext())).isEmpty());

    // Renaming the table behind the container's back makes the next query fail although the
    // photo's row still exists. A caller that took this for an empty result would believe the
    // photo gone.
    MagasinDeTest(bibliotheque.chemin).executer("ALTER TABLE ZPHOTO RENAME TO ZAUTRE;");
    const auto lues = photosAvecIdentifiants({photo->identifier()}, conteneur->mainContext());
    ASSERT_FALSE(lues.aUneValeur());
    EXPECT_TRUE(lues.echec().message.contains(QStringLiteral("ZPHOTO"))) << lues.echec().message.toStdString();
}

// A step keeps its name untranslated: the change of language that reaches its stack (as a window
// hands it to its children) renames every step, a name filled with a label and a counted name
// included, and tells the stack's followers.
TEST_F(AnUndoEngine, namesItsStepsInTheLanguageThatReachesTheirStack)
{
    // The current language is shared by the process. The destructor puts French back even when an
    // ASSERT leaves the test early.
    struct EnFrancaisALaFin {
        ~EnFrancaisALaFin() { definirLangueCourante(LangueInterface::francais); }
    } enFrancais;
    // The label is given apart from the pattern because it is translated too: "Ville" becomes
    // "City" inside the English name.
    Annulations::inscrire(Annulations::NomDEtape(t("Modification de « %@ »"), {t("Ville")}), &pile, {}, {});
    // With 3 the plural pattern is chosen and %d takes the number. The choice and the number stay
    // with the name, so each language can form its own text.
    Annulations::inscrire(
        Annulations::NomDEtape::selonLeNombre(3, t("Retrait d'une photo"), t("Retrait de %d photos")), &pile, {}, {});
    // One step is undone so that there is one on each side of the stack, and both the undo and the
    // redo text can be checked.
    pile.undo();
    ASSERT_EQ(pile.undoText(), t("Modification de « Ville »"));
    ASSERT_EQ(pile.redoText(), t("Retrait de 3 photos"));

    // French comes back last, after German, which shows that the names are made anew from the
    // source texts and not from the previous translation.
    const struct {
        LangueInterface langue;
        const char* annuler;
        const char* retablir;
    } cas[] = {
        {LangueInterface::anglais, "Edit “City”", "Remove 3 photos"},
        {LangueInterface::allemand, "„Stadt“ bearbeiten", "3 Fotos entfernen"},
        {LangueInterface::francais, "Modification de « Ville »", "Retrait de 3 photos"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(rawValue(c.langue).toStdString());
        definirLangueCourante(c.langue);
        // New spies for each language count from zero. Each case differs from the language before
        // it, so both texts do change.
        QSignalSpy annulation(&pile, &QUndoStack::undoTextChanged);
        QSignalSpy retablissement(&pile, &QUndoStack::redoTextChanged);
        QEvent changement(QEvent::LanguageChange);
        // Sent straight to the stack and handled before the call returns, so no event loop is
        // needed before the checks.
        QCoreApplication::sendEvent(&pile, &changement);
        EXPECT_EQ(pile.undoText(), t(c.annuler));
        EXPECT_EQ(pile.redoText(), t(c.retablir));
        // The step itself is renamed, not only the text the stack announces. Each signal comes
        // once per change of language, although two steps get new names.
        EXPECT_EQ(pile.command(1)->text(), t(c.retablir));
        EXPECT_EQ(annulation.size(), 1);
        EXPECT_EQ(retablissement.size(), 1);
    }
}
