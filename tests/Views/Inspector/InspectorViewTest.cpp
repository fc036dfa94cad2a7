// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/InspectorView.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Inspector/BoutonEffacerMetadonnees.h"
#include "Views/Inspector/DescriptionDeLaPhoto.h"
#include "Views/Inspector/EtatVideDeLInspecteur.h"
#include "Views/Inspector/GroupeInspecteur.h"
#include "Views/Inspector/LignesDeLangue.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Threads/Horloge.h"

#include "Views/Inspector/ColonneDeTest.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

struct TheInspectorColumn : ::testing::Test, ColonneDeTest {
    TheInspectorColumn()
    {
        vue.setFabriqueDuLot([this](const QList<std::shared_ptr<Photo>>& photos, const ActionDeRelier&) {
            lots.append(photos);
            return new QWidget;
        });
        vue.resize(320, 640);
    }

    // The column in an active window, showing the fixture's photo: its inspector.
    SinglePhotoInspector* montrerLaPhotoFenetreActive()
    {
        vue.show();
        vue.activateWindow();
        if (!QTest::qWaitForWindowActive(&vue))
            return nullptr;
        vue.setPhotos({photo}, {});
        return vue.inspecteurDUnePhoto();
    }

    // The column laid out showing a batch page of the fixture's two photos, watched as it goes.
    QPointer<QWidget> montrerUnLot()
    {
        auto quittee = std::make_shared<QPointer<QWidget>>();
        vue.setFabriqueDuLot([quittee](const QList<std::shared_ptr<Photo>>&, const ActionDeRelier&) {
            auto* page = new QWidget;
            *quittee = page;
            return page;
        });
        disposer(vue);
        vue.setPhotos({photo, b}, {});
        return *quittee;
    }

    std::shared_ptr<Photo> b = nouvellePhoto(u"b.jpg"_s);
    InspectorView vue{environnement()};
    QList<QList<std::shared_ptr<Photo>>> lots;
};

} // namespace

TEST_F(TheInspectorColumn, showsTheEmptyStateOnePhotoOrTheBatchByTheNumberOfPhotos)
{
    EXPECT_EQ(vue.etatVide(), vue.currentWidget());
    EXPECT_EQ(u"Sélectionnez une photo"_s, vue.etatVide()->titre()->text());
    EXPECT_TRUE(vue.etatVide()->explication()->text().startsWith(u"Ctrl-clic pour en ajouter"_s));
    EXPECT_TRUE(vue.etatVide()->explication()->text().contains(u"\nAvec plusieurs photos"_s));
    ASSERT_EQ(3, vue.etatVide()->astuces().size());
    EXPECT_EQ(u"Un double-clic sur le nom le modifie."_s, vue.etatVide()->astuces().at(1)->text());

    vue.setPhotos({photo}, {});
    ASSERT_NE(nullptr, vue.inspecteurDUnePhoto());
    EXPECT_EQ(vue.inspecteurDUnePhoto(), vue.currentWidget());
    EXPECT_EQ(photo, vue.inspecteurDUnePhoto()->photo());

    vue.setPhotos({photo, b}, {});
    EXPECT_EQ(nullptr, vue.inspecteurDUnePhoto());
    EXPECT_EQ(vue.lot(), vue.currentWidget());
    ASSERT_EQ(1, lots.size());
    EXPECT_EQ((QList<std::shared_ptr<Photo>>{photo, b}), lots.front());

    vue.setPhotos({}, {});
    EXPECT_EQ(vue.etatVide(), vue.currentWidget());
    EXPECT_EQ(nullptr, vue.lot());
}

TEST_F(TheInspectorColumn, writesItsEmptyStateAgainInAnotherInterfaceLanguage)
{
    settings.setLangueInterface(LangueInterface::anglais);
    laisserPasser();
    EXPECT_EQ(u"Select a photo"_s, vue.etatVide()->titre()->text());
    EXPECT_TRUE(vue.etatVide()->explication()->text().startsWith(u"Ctrl-click"_s));
    settings.setLangueInterface(LangueInterface::francais);
    laisserPasser();
    EXPECT_EQ(u"Sélectionnez une photo"_s, vue.etatVide()->titre()->text());
}

TEST_F(TheInspectorColumn, rebuildsNothingForTheSamePhotoObjectsAndShowsTheNextPhotoInPlace)
{
    vue.setPhotos({photo}, {});
    SinglePhotoInspector* premier = vue.inspecteurDUnePhoto();
    // The same objects with another relink action: nothing changes.
    vue.setPhotos({photo}, [](const QList<std::shared_ptr<Photo>>&) {});
    EXPECT_EQ(1, vue.constructions());
    EXPECT_EQ(premier, vue.inspecteurDUnePhoto());
    // The same record read again is another object: shown in place, not rebuilt.
    vue.setPhotos({b}, {});
    EXPECT_EQ(1, vue.constructions());
    EXPECT_EQ(premier, vue.inspecteurDUnePhoto());
    EXPECT_EQ(b, premier->photo());

    vue.setPhotos({photo, b}, {});
    vue.setPhotos({photo, b}, {});
    EXPECT_EQ(2, vue.constructions());
    vue.setPhotos({b, photo}, {});
    EXPECT_EQ(3, vue.constructions());
    EXPECT_EQ(2, lots.size());
}

TEST_F(TheInspectorColumn, handsTheRelinkActionOfTheLatestSelectionToTheNotice)
{
    QList<std::shared_ptr<Photo>> relies;
    vue.setPhotos({photo}, {});
    vue.setPhotos({photo}, [&relies](const QList<std::shared_ptr<Photo>>& p) { relies = p; });
    photo->setFileIsMissing(true);
    laisserPasser();
    ASSERT_NE(nullptr, vue.inspecteurDUnePhoto());
    auto* avis = vue.inspecteurDUnePhoto()->avisIntrouvable();
    EXPECT_FALSE(avis->isHidden());
    avis->findChild<QPushButton*>()->click();
    EXPECT_EQ((QList<std::shared_ptr<Photo>>{photo}), relies);
}

TEST_F(TheInspectorColumn, savesSnapshotsOfItsEmptyState)
{
    disposer(vue);
    const QRect titre = vue.etatVide()->titre()->geometry();
    EXPECT_GE(titre.left(), EtatVideDeLInspecteur::marge);
    EXPECT_LE(titre.right(), vue.width() - EtatVideDeLInspecteur::marge);
    // Centred: the tips sit below the explanation, inside the margins.
    const QLabel* derniere = vue.etatVide()->astuces().back();
    EXPECT_GT(derniere->mapTo(&vue, QPoint(0, 0)).y(), vue.etatVide()->explication()->mapTo(&vue, QPoint(0, 0)).y());
    EXPECT_LE(derniere->mapTo(&vue, QPoint(derniere->width(), 0)).x(), vue.width() - EtatVideDeLInspecteur::marge);
    enregistrerInstantanes(vue, u"InspectorView-vide"_s);
}

TEST_F(TheInspectorColumn, givesSeveralPhotosTheBatchPageOfItsOwnWithoutAFactoryGiven)
{
    InspectorView seule(environnement());
    seule.setPhotos({photo, b}, {});
    auto* lot = qobject_cast<MultiPhotoInspector*>(seule.lot());
    ASSERT_NE(nullptr, lot) << "several photos get the multi-photo inspector";
    EXPECT_EQ(lot, seule.currentWidget());
    EXPECT_EQ(nullptr, seule.inspecteurDUnePhoto());
    ASSERT_NE(nullptr, lot->findChild<BoutonEffacerMetadonnees*>());
    EXPECT_EQ(lot->findChild<BoutonEffacerMetadonnees*>()->identifiants(),
        (QList<QUuid>{photo->identifier(), b->identifier()}));

    // Another selection of several photos goes to the same page, which folds it in.
    const std::shared_ptr<Photo> c = nouvellePhoto(u"c.jpg"_s);
    seule.setPhotos({photo, b, c}, {});
    EXPECT_EQ(lot, seule.lot());
    EXPECT_EQ(1, seule.constructions());
    EXPECT_EQ(lot->findChild<BoutonEffacerMetadonnees*>()->identifiants(),
        (QList<QUuid>{photo->identifier(), b->identifier(), c->identifier()}));
}

TEST_F(TheInspectorColumn, appliesThePendingBatchEntryWhenItsPageGivesWayOrTheColumnHides)
{
    struct Depart {
        const char* nom;
        std::function<void(InspectorView&, const std::shared_ptr<Photo>&)> partir;
    };
    const Depart departs[] = {
        {"one photo shown instead",
            [](InspectorView& colonne, const std::shared_ptr<Photo>& seule) { colonne.setPhotos({seule}, {}); }},
        {"no photo shown", [](InspectorView& colonne, const std::shared_ptr<Photo>&) { colonne.setPhotos({}, {}); }},
        {"the column hidden", [](InspectorView& colonne, const std::shared_ptr<Photo>&) { colonne.hide(); }},
    };
    for (const Depart& depart : departs) {
        SCOPED_TRACE(depart.nom);
        const std::shared_ptr<Photo> c = nouvellePhoto(u"c.jpg"_s);
        const std::shared_ptr<Photo> d = nouvellePhoto(u"d.jpg"_s);
        InspectorView colonne(environnement());
        colonne.resize(320, 640);
        disposer(colonne);
        colonne.setPhotos({c, d}, {});
        auto* lot = qobject_cast<MultiPhotoInspector*>(colonne.lot());
        ASSERT_NE(nullptr, lot);
        // A typed text waits for its field to be validated.
        SaisieDuLot saisie = lot->saisie();
        saisie.region = u"Bretagne"_s;
        lot->setSaisie(saisie);
        const int avant = pile.count();

        depart.partir(colonne, d);
        ASSERT_EQ(avant + 1, pile.count());
        EXPECT_EQ(u"Application au lot"_s, pile.undoText());
        EXPECT_EQ(u"Bretagne"_s, enBase(c)->region());
        EXPECT_EQ(u"Bretagne"_s, enBase(d)->region());
    }
}

// The batch page giving way to one photo leaves the pages and hides at once, its entry applied,
// and is deleted on a later turn, so that the turn of the photo does not pay for its teardown.
TEST_F(TheInspectorColumn, deletesTheBatchPageGivingWayToOnePhotoOnALaterTurn)
{
    QPointer<QWidget> quittee;
    vue.setFabriqueDuLot([&quittee](const QList<std::shared_ptr<Photo>>&, const ActionDeRelier&) {
        auto* page = new QWidget;
        quittee = page;
        return page;
    });
    disposer(vue);
    vue.setPhotos({photo, b}, {});
    ASSERT_NE(nullptr, quittee);
    ASSERT_EQ(quittee.data(), vue.currentWidget());

    vue.setPhotos({b}, {});
    EXPECT_EQ(vue.inspecteurDUnePhoto(), vue.currentWidget());
    EXPECT_EQ(nullptr, vue.lot());
    ASSERT_NE(nullptr, quittee) << "kept until a later turn";
    EXPECT_TRUE(quittee->isHidden());
    EXPECT_EQ(-1, vue.indexOf(quittee));
    EXPECT_EQ(2, vue.count());
    EXPECT_TRUE(QTest::qWaitFor([&quittee] { return quittee.isNull(); }));

    // A column destroyed before that turn deletes it too.
    {
        InspectorView colonne(environnement());
        colonne.setPhotos({photo, b}, {});
        quittee = colonne.lot();
        colonne.setPhotos({photo}, {});
        ASSERT_NE(nullptr, quittee);
    }
    EXPECT_TRUE(quittee.isNull());
}

// A selection emptied (the batch's photos removed from the library) shows the empty state at once
// and lets the batch page go on a later turn too, hidden and out of the pages meanwhile.
TEST_F(TheInspectorColumn, deletesTheBatchPageOnALaterTurnWhenNoPhotoIsLeftToShow)
{
    QPointer<QWidget> quittee = montrerUnLot();
    ASSERT_NE(nullptr, quittee);
    ASSERT_EQ(quittee.data(), vue.currentWidget());

    vue.setPhotos({}, {});
    EXPECT_EQ(vue.etatVide(), vue.currentWidget());
    EXPECT_EQ(nullptr, vue.lot());
    ASSERT_NE(nullptr, quittee) << "kept until a later turn";
    EXPECT_TRUE(quittee->isHidden());
    EXPECT_EQ(-1, vue.indexOf(quittee));
    EXPECT_TRUE(QTest::qWaitFor([&quittee] { return quittee.isNull(); }));

    // Several photos again get a page of their own.
    vue.setPhotos({photo, b}, {});
    ASSERT_NE(nullptr, vue.lot());
    EXPECT_EQ(vue.lot(), vue.currentWidget());
}

// Several photos set the single-photo inspector aside rather than discard it; the next photo
// alone takes it back and it shows nothing of the previous photo: the edit under way went to that
// photo as the page hid, its step is that photo's, no field of it keeps the focus, the page is
// scrolled to the top and shows the languages of the new photo alone.
TEST_F(TheInspectorColumn, takesBackTheSinglePhotoPageSetAsideShowingNothingOfThePreviousPhoto)
{
    using L = MetadataLanguage;
    vue.resize(320, 400);
    SinglePhotoInspector* une = montrerLaPhotoFenetreActive();
    ASSERT_NE(nullptr, une);
    // German shown, then emptied: it stays while the photo is shown; the page scrolled down.
    const auto retenirLAllemandEtDescendre = [&] {
        photo->setTitreAllemand(u"Hafen"_s);
        laisserPasser();
        photo->setTitreAllemand(QString());
        laisserPasser();
        ASSERT_EQ((QList<L>{L::francais, L::anglais, L::allemand}), une->description()->langues());
        une->verticalScrollBar()->setValue(une->verticalScrollBar()->maximum());
        ASSERT_GT(une->verticalScrollBar()->value(), 0);
    };
    retenirLAllemandEtDescendre();
    const QString titreDeB = enBase(b)->fiche(L::francais).titre;
    QWidget* titre = une->description()->blocs().front()->titre()->editeur();
    QTest::mouseClick(titre, Qt::LeftButton);
    ASSERT_EQ(titre, QApplication::focusWidget());
    QTest::keyClick(titre, Qt::Key_End);
    QTest::keyClicks(titre, u" du soir"_s);
    const int etapes = pile.count();

    vue.setPhotos({photo, b}, {});
    EXPECT_EQ(nullptr, vue.inspecteurDUnePhoto());
    EXPECT_EQ(une, vue.inspecteurMisDeCote());
    EXPECT_TRUE(une->isHidden());
    EXPECT_EQ(-1, vue.indexOf(une));
    EXPECT_EQ(2, vue.count());
    ASSERT_EQ(etapes + 1, pile.count()) << "the edit under way ended as the page hid";
    EXPECT_TRUE(enBase(photo)->fiche(L::francais).titre.endsWith(u" du soir"_s));

    const auto verifierLaReprise = [&](const std::shared_ptr<Photo>& suivante) {
        const int construites = vue.constructions();
        vue.setPhotos({suivante}, {});
        ASSERT_EQ(une, vue.inspecteurDUnePhoto()) << "taken back, not built";
        EXPECT_EQ(construites, vue.constructions());
        EXPECT_EQ(nullptr, vue.inspecteurMisDeCote());
        EXPECT_EQ(une, vue.currentWidget());
        EXPECT_FALSE(une->isHidden());
        EXPECT_EQ(suivante, une->photo());
        EXPECT_EQ(0, une->verticalScrollBar()->value());
        EXPECT_EQ((QList<L>{L::francais, L::anglais}), une->description()->langues());
        EXPECT_FALSE(une->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(
            enBase(suivante)->fiche(L::francais).titre, une->description()->blocs().front()->titre()->texteAffiche());
    };
    {
        SCOPED_TRACE("another photo");
        verifierLaReprise(b);
    }
    {
        SCOPED_TRACE("the same photo again");
        vue.setPhotos({photo}, {});
        retenirLAllemandEtDescendre();
        vue.setPhotos({photo, b}, {});
        ASSERT_EQ(une, vue.inspecteurMisDeCote());
        verifierLaReprise(photo);
    }
    // The step of the edit undoes it on its photo, not on the photo shown.
    pile.undo();
    EXPECT_FALSE(enBase(photo)->fiche(L::francais).titre.endsWith(u" du soir"_s));
    EXPECT_EQ(titreDeB, enBase(b)->fiche(L::francais).titre);

    vue.setPhotos({}, {});
    EXPECT_EQ(nullptr, vue.inspecteurMisDeCote()) << "no photo discards it";
}

// Set aside, the single-photo page follows nothing: changes of its photo (here a batch edit
// completing its description) and of the interface language run none of its readings, and save or
// promote nothing for that photo. Taken back, it shows them, then follows the photo again.
TEST_F(TheInspectorColumn, followsNothingWhileSetAsideAndShowsWhatChangedWhenTakenBack)
{
    editions.montrer(nullptr); // the fixture's own edits would promote the photo
    vue.setPhotos({photo}, {});
    SinglePhotoInspector* une = vue.inspecteurDUnePhoto();
    ASSERT_NE(nullptr, une);
    const auto lectures = [une] {
        int n = 0;
        for (const SuiviContinu* suivi : une->findChildren<SuiviContinu*>())
            n += suivi->executions();
        return n;
    };
    vue.setPhotos({photo, b}, {});
    ASSERT_EQ(une, vue.inspecteurMisDeCote());
    EXPECT_TRUE(une->misDeCote());
    const int avant = lectures();

    photo->setTitre(u"Quai"_s);
    photo->setCaptionFR(u"Le port au soir"_s);
    photo->setTagsFR({u"port"_s, u"quai"_s, u"mer"_s, u"bateau"_s, u"soir"_s});
    settings.setLangueInterface(LangueInterface::anglais);
    laisserPasser();
    laisserPasser();
    EXPECT_EQ(avant, lectures()) << "read while set aside";
    EXPECT_EQ(rawValue(PhotoStatus::aTraiter), photo->statusRaw());

    vue.setPhotos({photo}, {});
    ASSERT_EQ(une, vue.inspecteurDUnePhoto());
    EXPECT_FALSE(une->misDeCote());
    EXPECT_EQ(u"Quai"_s, une->description()->blocs().front()->titre()->texteAffiche());
    EXPECT_EQ(u"Place and date"_s, une->groupesMontres().at(2)->titre()->text());
    laisserPasser();
    EXPECT_EQ(rawValue(PhotoStatus::aTraiter), photo->statusRaw())
        << "what changed while set aside promotes nothing, as for a new page";

    // Followed again: the next change of the photo is read and promotes it.
    photo->setCity(u"Brest"_s);
    laisserPasser();
    EXPECT_EQ(rawValue(PhotoStatus::pret), photo->statusRaw());
    EXPECT_EQ(rawValue(PhotoStatus::pret), enBase(photo)->statusRaw());
}

// A large batch shown first, with no single-photo page yet: one is made on a later turn and set
// aside, hidden, and the click on one photo takes it back rather than building one in its turn. A
// small batch makes none.
TEST_F(TheInspectorColumn, setsASinglePhotoPageAsideWhileTheFirstLargeBatchIsShown)
{
    const std::shared_ptr<Photo> c = nouvellePhoto(u"c.jpg"_s);
    struct Cas {
        const char* nom;
        qsizetype constructionImmediateAuPlus;
        bool miseDeCote;
    };
    const Cas cas[] = {{"a small batch", 10, false}, {"a large batch", 2, true}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        InspectorView colonne(environnement());
        colonne.setFabriqueDuLot(
            [](const QList<std::shared_ptr<Photo>>&, const ActionDeRelier&) { return new QWidget; });
        colonne.setConstructionImmediateAuPlus(k.constructionImmediateAuPlus);
        colonne.setPhotos({photo, b, c}, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return colonne.currentWidget() == colonne.lot(); }));
        if (!k.miseDeCote) {
            // Long past the pause after which a page would be made.
            QTest::qWait(50);
            EXPECT_EQ(nullptr, colonne.inspecteurMisDeCote());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return colonne.inspecteurMisDeCote() != nullptr; }));
        SinglePhotoInspector* miseDeCote = colonne.inspecteurMisDeCote();
        EXPECT_TRUE(miseDeCote->isHidden());
        EXPECT_TRUE(miseDeCote->misDeCote()) << "it follows nothing until taken back";
        EXPECT_EQ(colonne.lot(), colonne.currentWidget());
        const int construites = colonne.constructions();
        colonne.setPhotos({b}, {});
        EXPECT_EQ(miseDeCote, colonne.inspecteurDUnePhoto()) << "taken back, not built";
        EXPECT_EQ(construites, colonne.constructions());
        EXPECT_EQ(b, miseDeCote->photo());
        EXPECT_EQ(miseDeCote, colonne.currentWidget());
    }
}

// More photos than the column builds a page for at once: the batch page comes on later turns of
// the loop, built hidden then shown, the page shown staying until then. What is typed meanwhile in
// the photo's inspector still shown goes to that photo, and a newer selection overtakes the page.
TEST_F(TheInspectorColumn, buildsTheBatchPageOfALargeSelectionOnLaterTurns)
{
    const std::shared_ptr<Photo> c = nouvellePhoto(u"c.jpg"_s);
    const QList<std::shared_ptr<Photo>> toutes{photo, b, c};
    vue.setConstructionImmediateAuPlus(2);
    SinglePhotoInspector* une = montrerLaPhotoFenetreActive();
    ASSERT_NE(nullptr, une);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !une->description()->blocs().isEmpty(); }));
    const MetadataLanguage langue = une->description()->blocs().front()->langue();
    const QString avant = photo->fiche(langue).titre;
    const QStringList autres{enBase(b)->fiche(langue).titre, enBase(c)->fiche(langue).titre};
    QWidget* titre = une->description()->blocs().front()->titre()->editeur();
    QTest::mouseClick(titre, Qt::LeftButton);
    ASSERT_EQ(titre, QApplication::focusWidget());
    QTest::keyClick(titre, Qt::Key_End);
    QTest::keyClicks(titre, u"Phare"_s);

    vue.setPhotos(toutes, {});
    EXPECT_TRUE(vue.lotEnAttente());
    EXPECT_EQ(une, vue.currentWidget());
    EXPECT_TRUE(lots.isEmpty());
    QTest::keyClicks(QApplication::focusWidget(), u" de Sein"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vue.lotEnAttente(); }));
    EXPECT_EQ(QList<QList<std::shared_ptr<Photo>>>{toutes}, lots);
    EXPECT_EQ(vue.lot(), vue.currentWidget());
    EXPECT_EQ(nullptr, vue.inspecteurDUnePhoto());
    EXPECT_EQ(2, vue.count());
    EXPECT_EQ(avant + u"Phare de Sein"_s, enBase(photo)->fiche(langue).titre);
    EXPECT_EQ(autres, (QStringList{enBase(b)->fiche(langue).titre, enBase(c)->fiche(langue).titre}));

    struct Cas {
        const char* nom;
        QList<std::shared_ptr<Photo>> nouvelle;
        // Whether the newer selection comes once the page is built, before it shows.
        bool pageConstruite;
        // The pages the column builds (the test's pages stand for the batch pages).
        QList<QList<std::shared_ptr<Photo>>> lots;
    };
    const Cas cas[] = {
        {"no photo", {}, false, {}},
        {"one photo", {b}, false, {}},
        {"two photos, built at once", {photo, b}, false, {{photo, b}}},
        {"three other photos, built later", {c, b, photo}, false, {{c, b, photo}}},
        {"one photo once the page is built", {b}, true, {toutes}},
        {"three other photos once the page is built", {c, b, photo}, true, {toutes, {c, b, photo}}},
    };
    for (const Cas& suivante : cas) {
        SCOPED_TRACE(suivante.nom);
        vue.setPhotos({photo}, {});
        lots.clear();
        vue.setPhotos(toutes, {});
        ASSERT_TRUE(vue.lotEnAttente());
        // An alarm set after the first turn's rings before the second turn's is set.
        Alarme entreLesTours;
        if (suivante.pageConstruite)
            entreLesTours = Horloge::systeme().programmer(Horloge::Duree(1), [&] {
                EXPECT_EQ(1, lots.size());
                vue.setPhotos(suivante.nouvelle, {});
            });
        else
            vue.setPhotos(suivante.nouvelle, {});
        // An alarm set after the page's turns would be rung after them.
        bool apres = false;
        const Alarme marque = Horloge::systeme().programmer(Horloge::Duree(3), [&apres] { apres = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return apres && !vue.lotEnAttente(); }));
        EXPECT_EQ(suivante.lots, lots);
        EXPECT_EQ(suivante.nouvelle.isEmpty() ? 1 : 2, vue.count()) << "the pages held";
        if (suivante.nouvelle.isEmpty())
            EXPECT_EQ(vue.etatVide(), vue.currentWidget());
        else if (suivante.nouvelle.size() == 1)
            EXPECT_EQ(vue.inspecteurDUnePhoto(), vue.currentWidget());
        else
            EXPECT_EQ(vue.lot(), vue.currentWidget());
    }
}

namespace {

// The widgets of `page` that Tab reaches, in the order it reaches them.
QStringList ordreDuClavier(QWidget* page)
{
    QStringList ordre;
    for (QWidget* w = page->nextInFocusChain(); w != page && ordre.size() < 1000; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(page) && w->isEnabled())
            ordre.append(QString::fromLatin1(w->metaObject()->className()) + u'/' + w->accessibleName());
    return ordre;
}

} // namespace

// The column first shown empty makes a single-photo page after a pause, for a photo of the library,
// and sets it aside: the first click on a photo takes it back, showing that photo's values as they
// are then, with the keyboard order of a page built on the click.
TEST_F(TheInspectorColumn, makesASinglePhotoPageAheadWhenFirstShownEmptyAndShowsTheClickedPhotoOnIt)
{
    vue.show();
    vue.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vue));
    laisserPasser();
    EXPECT_EQ(nullptr, vue.inspecteurMisDeCote());
    horloge.avancer(vue.preparationAuDemarrage());
    SinglePhotoInspector* prete = vue.inspecteurMisDeCote();
    ASSERT_NE(nullptr, prete);
    EXPECT_TRUE(prete->isHidden());
    EXPECT_TRUE(prete->misDeCote());
    EXPECT_EQ(vue.etatVide(), vue.currentWidget());
    const int construites = vue.constructions();

    // Changed after the page was made.
    b->setTitreFR(u"Le phare au loin"_s);
    photo->setTitreFR(u"Le quai"_s);
    laisserPasser();
    vue.setPhotos({b}, {});
    ASSERT_EQ(prete, vue.inspecteurDUnePhoto()) << "taken back, not built";
    EXPECT_EQ(construites, vue.constructions());
    EXPECT_EQ(prete, vue.currentWidget());
    EXPECT_FALSE(prete->isHidden());
    EXPECT_EQ(b, prete->photo());
    EXPECT_EQ(u"Le phare au loin"_s, prete->description()->blocs().front()->titre()->texteAffiche());

    InspectorView surLeClic(environnement());
    surLeClic.setPhotos({b}, {});
    ASSERT_NE(nullptr, surLeClic.inspecteurDUnePhoto());
    const QStringList attendu = ordreDuClavier(surLeClic.inspecteurDUnePhoto());
    EXPECT_GT(attendu.size(), 10);
    EXPECT_EQ(attendu, ordreDuClavier(prete));
}
