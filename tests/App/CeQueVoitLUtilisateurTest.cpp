// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of the main window at once, the program started as it starts: the
// inspector's notice of missing files, the grid's tag menu, the end of a custom order, the
// counts of the left column during the tutorial and after a background save, the grid after
// clicks on its rows, file names drawn as names, and the left column's balance after a change of
// language.
#include "FenetreDuProgramme.h"

#include "App/DemoDuTutoriel.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Sending/ServeursDEnvoi.h"
#include "UnSeulServeur.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/GrilleInteractive.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "Views/Inspector/AvisFichierIntrouvable.h"
#include "Views/Inspector/EnteteDeLaPhoto.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/Kit/Indicateurs/SoldeDeCredits.h"
#include "Views/MainWindow/EtapeTutoriel.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Sheets/Export/CarteDeDestination.h"
#include "Views/Sheets/Export/EcritureSheet.h"
#include "Views/Sheets/Export/EnvoiEnCours.h"
#include "Views/Sheets/Export/EnvoiProgressBar.h"
#include "Views/Tutoriel/CarteDEtape.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <future>

using namespace Qt::Literals::StringLiterals;

namespace {

struct CeQueVoitLUtilisateur : FenetreDuProgramme {
    GrilleInteractive& grille() const
    {
        return *qobject_cast<GrilleInteractive*>(&contenu().panneauDeLaGrille().grille());
    }

    // The missing-file notice of the inspector's page of several photos, once it is built.
    AvisFichierIntrouvable* avisDuLot()
    {
        AvisFichierIntrouvable* avis = nullptr;
        EXPECT_TRUE(attendre([&] {
            QWidget* lot = contenu().inspecteur().lot();
            avis = lot != nullptr ? lot->findChild<AvisFichierIntrouvable*>() : nullptr;
            return avis != nullptr;
        }));
        return avis;
    }

    // The texts of the "Associer à un tag" submenu of a right click on the photo's thumbnail, as
    // the menu shows them once it pops up; `choisir`, when given, is then clicked there.
    QStringList tagsDuMenu(const QUuid& photo, const QString& choisir = {})
    {
        const auto textes = std::make_shared<QStringList>();
        dansLeMenuDeLaPhoto(photo, [textes, choisir](QMenu* menu) {
            QMenu* tags = cliquerDansLeMenu(menu, u"Associer à un tag"_s);
            if (tags == nullptr)
                return;
            for (QAction* tag : tags->actions())
                if (!tag->isSeparator())
                    textes->append(tag->text());
            if (!choisir.isEmpty())
                cliquerDansLeMenu(tags, choisir);
        });
        return *textes;
    }

    // The items ticked in Affichage > Trier par, opened with the mouse as the user reads it.
    QStringList cochesDuTri()
    {
        BarreDesMenus& barre = fenetre().menus();
        QMenu* affichage = barre.affichage();
        QTest::mouseClick(&barre, Qt::LeftButton, {}, barre.actionGeometry(affichage->menuAction()).center());
        EXPECT_TRUE(attendre([affichage] { return affichage->isVisible(); })) << "the menu did not open";
        QStringList cochees;
        if (QMenu* tri = cliquerDansLeMenu(affichage, u"Trier par"_s))
            for (QAction* action : tri->actions())
                if (action->isChecked())
                    cochees << action->text();
        while (QWidget* ouvert = QApplication::activePopupWidget())
            ouvert->close();
        revenirALaFenetre();
        return cochees;
    }

    // The photos in the order of their cells in the grid, row by row.
    QList<QUuid> ordreDeLaGrille()
    {
        QList<std::pair<QRectF, QUuid>> cases;
        for (const auto& c : grille().suivi().cadres())
            cases.append({c.rectangle, c.photo});
        std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) {
            return std::pair(a.first.top(), a.first.left()) < std::pair(b.first.top(), b.first.left());
        });
        QList<QUuid> ordre;
        for (const auto& c : cases)
            ordre << c.second;
        return ordre;
    }

    // Drags `glissee` with the mouse onto the left quarter of the cell of `cible`, and drops it
    // there. Offscreen, the window system has no drag of its own: the drag's events come to the
    // grid as a window system delivers them while the mouse moves over the cell and is released.
    void glisserAvant(const QUuid& glissee, const QUuid& cible)
    {
        const std::optional<QRectF> depart = caseDeLaPhoto(glissee);
        const std::optional<QRectF> arrivee = caseDeLaPhoto(cible);
        ASSERT_TRUE(depart && arrivee) << "the grid does not show both photos";
        const QPoint point(qRound(arrivee->left() + arrivee->width() / 4), qRound(arrivee->center().y()));
        QWidget* vue = grille().viewport();
        bool depose = false;
        grille().departDuGlisser().executer = [vue, point, &depose](QDrag& glisser, Qt::DropActions actions) {
            QDragEnterEvent entree(point, actions, glisser.mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(vue, &entree);
            QDragMoveEvent mouvement(point, actions, glisser.mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(vue, &mouvement);
            if (!mouvement.isAccepted())
                return Qt::IgnoreAction;
            QDropEvent depot(QPointF(point), actions, glisser.mimeData(), Qt::NoButton, {});
            QApplication::sendEvent(vue, &depot);
            depose = depot.isAccepted();
            return depose ? depot.dropAction() : Qt::IgnoreAction;
        };
        const QPoint appui = depart->center().toPoint();
        QTest::mousePress(vue, Qt::LeftButton, {}, appui);
        QTest::mouseMove(vue, appui + QPoint(8, 0));
        QTest::mouseMove(vue, appui + QPoint(16, 0));
        QTest::mouseRelease(vue, Qt::LeftButton, {}, appui + QPoint(16, 0));
        tourner();
        EXPECT_TRUE(depose) << "the grid took no drop";
    }

    // Clicks the row of `filtre` in the left column.
    void cliquerLaLigne(const LibraryFilter& filtre)
    {
        ColonneDeGauche& colonne = contenu().colonne();
        const int ligne = colonne.modele().ligneDe(filtre);
        ASSERT_GE(ligne, 0) << "no row for " << filtre.description().toStdString();
        const QRect rect = colonne.vue()->visualRect(colonne.modele().index(ligne));
        QTest::mouseClick(colonne.vue()->viewport(), Qt::LeftButton, {}, rect.center());
        tourner();
    }

    // The photos of the grid's rows, in any order.
    QSet<QUuid> photosDeLaGrille() const
    {
        const QList<QUuid>& ids = contenu().panneauDeLaGrille().modele().liste().ids;
        return QSet<QUuid>(ids.cbegin(), ids.cend());
    }

    // Whether the row of `filtre` is shown selected.
    bool ligneChoisie(const LibraryFilter& filtre) const
    {
        ModeleDeLaColonne& modele = contenu().colonne().modele();
        const int ligne = modele.ligneDe(filtre);
        return ligne >= 0 && modele.index(ligne).data(ModeleDeLaColonne::roleSelectionnee).toBool();
    }

    qint64 compteDeLaLigne(const LibraryFilter& filtre) const
    {
        ModeleDeLaColonne& modele = contenu().colonne().modele();
        const int ligne = modele.ligneDe(filtre);
        return ligne < 0 ? -1 : modele.index(ligne).data(ModeleDeLaColonne::roleCompte).toLongLong();
    }
};

TEST_F(CeQueVoitLUtilisateur, aSelectionOfSeveralPhotosShowsTheMissingFileNoticeOnlyForFilesThatAreMissing)
{
    demarrer();
    const auto a = ajouterPhoto(u"A.jpg"_s);
    const auto b = ajouterPhoto(u"B.jpg"_s);
    const auto c = ajouterPhoto(u"C.jpg"_s);
    selectionner({a->identifier(), b->identifier(), c->identifier()});
    AvisFichierIntrouvable* avis = avisDuLot();
    ASSERT_NE(avis, nullptr);
    EXPECT_TRUE(avis->isHidden()) << "every file is there: " << avis->titre()->text().toStdString();

    // The presence check finds one file gone: the notice names one file and relinks that one.
    ASSERT_TRUE(QFile::remove(chemin(u"B.jpg"_s)));
    b->setFileIsMissing(true);
    contexte().save();
    ASSERT_TRUE(attendre([&] { return avis->isVisible(); }));
    EXPECT_EQ(avis->titre()->text(), u"Fichier introuvable"_s);
    EXPECT_EQ(avis->bouton()->text(), u"Retrouver"_s);
    cliquer(avis->bouton());
    ASSERT_TRUE(contenu().etat().banner().has_value()) << "Retrouver did nothing";
    EXPECT_EQ(contenu().etat().banner()->title, u"Fichier introuvable"_s);
    EXPECT_TRUE(contenu().etat().banner()->message.contains(u"B.jpg"_s))
        << contenu().etat().banner()->message.toStdString();

    // Two gone: the texts of their number.
    c->setFileIsMissing(true);
    contexte().save();
    ASSERT_TRUE(attendre([&] { return avis->titre()->text() == u"2 fichiers introuvables"_s; }));
    EXPECT_EQ(avis->bouton()->text(), u"Tout retrouver"_s);
    EXPECT_TRUE(avis->isVisible());

    // Found again: the notice goes.
    b->setFileIsMissing(false);
    c->setFileIsMissing(false);
    contexte().save();
    EXPECT_TRUE(attendre([&] { return avis->isHidden(); }));
}

TEST_F(CeQueVoitLUtilisateur, theGridTagMenuFollowsTheTagsRenamedCreatedAndDeleted)
{
    demarrer();
    ListeDesEtiquettes& liste = ListeDesEtiquettes::shared();
    const auto photo = ajouterPhoto(u"A.jpg"_s);
    ASSERT_TRUE(liste.ajouter(u"Mer"_s).has_value());
    tourner();
    EXPECT_TRUE(tagsDuMenu(photo->identifier()).contains(u"Mer"_s));

    // Renamed, with no photo added: the menu offers the new name only, and choosing it tags the
    // photo with a name the column shows.
    ASSERT_TRUE(liste.renommer(u"Mer"_s, u"Ocean"_s, {}));
    tourner();
    const QStringList apresRenommage = tagsDuMenu(photo->identifier(), u"Ocean"_s);
    EXPECT_TRUE(apresRenommage.contains(u"Ocean"_s)) << apresRenommage.join(u" | "_s).toStdString();
    EXPECT_FALSE(apresRenommage.contains(u"Mer"_s)) << apresRenommage.join(u" | "_s).toStdString();
    EXPECT_TRUE(attendre([&] { return dansLaFenetre(photo->identifier())->etiquettes() == QStringList{u"Ocean"_s}; }));
    EXPECT_GE(contenu().colonne().modele().ligneDe(LibraryFilter::etiquette(u"Ocean"_s)), 0);

    // A new tag and a deleted one.
    ASSERT_TRUE(liste.ajouter(u"Montagne"_s).has_value());
    liste.supprimer(u"Ocean"_s, {});
    tourner();
    const QStringList ensuite = tagsDuMenu(photo->identifier());
    EXPECT_TRUE(ensuite.contains(u"Montagne"_s)) << ensuite.join(u" | "_s).toStdString();
    EXPECT_FALSE(ensuite.contains(u"Ocean"_s)) << ensuite.join(u" | "_s).toStdString();
    liste.supprimer(u"Montagne"_s, {});
}

TEST_F(CeQueVoitLUtilisateur, theFirstFilterChosenAfterTheWindowOpensEndsTheCustomOrder)
{
    demarrer();
    const auto a = ajouterPhoto(u"A.jpg"_s);
    const auto b = ajouterPhoto(u"B.jpg"_s);
    QList<QUuid> ordre;
    ASSERT_TRUE(attendre([&] {
        ordre = ordreDeLaGrille();
        return ordre.size() == 2;
    }));
    const std::string tri = cochesDuTri().join(u" | "_s).toStdString();
    ASSERT_FALSE(tri.empty()) << "the sort menu ticks the sort of the grid";

    // The second photo dropped before the first: the grid's order is the user's own, which the
    // sort menu ticks none of.
    glisserAvant(ordre.at(1), ordre.at(0));
    ASSERT_TRUE(attendre([&] {
        return ordreDeLaGrille() == QList<QUuid>{ordre.at(1), ordre.at(0)};
    })) << "the drop did not reorder the grid";
    EXPECT_EQ(cochesDuTri().join(u" | "_s).toStdString(), "")
        << "the sort menu ticks a sort while the order is the user's";

    cliquerLaLigne(LibraryFilter::status(PhotoStatus::aTraiter));
    ASSERT_EQ(contenu().etat().filter(), LibraryFilter::status(PhotoStatus::aTraiter));
    EXPECT_EQ(cochesDuTri().join(u" | "_s).toStdString(), tri)
        << "the custom order outlived the first change of filter";
}

TEST_F(CeQueVoitLUtilisateur, duringATutorialStepOverAnEmptyLibraryTheLeftColumnCountsTheDemoPhotos)
{
    const auto demo = DemoDuTutoriel::shared().photosDeDemo();
    ASSERT_FALSE(demo.isEmpty());
    CarteDEtape* carte = commencerLeTutoriel();
    ASSERT_NE(carte, nullptr);
    ASSERT_EQ(carte->etape(), EtapeTutoriel::colonne);
    EXPECT_TRUE(attendre([&] { return compteDeLaLigne(LibraryFilter::all()) == demo.size(); }))
        << "the column counts " << compteDeLaLigne(LibraryFilter::all()) << " photos, the grid shows " << demo.size();

    // Once the user leaves the tutorial, the library's own counts come back.
    cliquer(carte->quitter());
    EXPECT_TRUE(attendre([&] { return compteDeLaLigne(LibraryFilter::all()) == 0; }));
}

// The rows of a library whose visible lists are built off the main thread, as a large library's
// are: a row clicked while the list of the row clicked before is built ends showing its own
// photos, and a background save that changes statuses and tags moves the counts and the grid.
TEST_F(CeQueVoitLUtilisateur, theGridAndTheCountsFollowTheRowsClickedAndABackgroundSave)
{
    demarrer();
    contenu().etat().memo().setConstructionEnArrierePlanDes(1);
    ASSERT_TRUE(ListeDesEtiquettes::shared().ajouter(u"Mer"_s).has_value());
    const QUuid a = ajouterPhoto(u"A.jpg"_s)->identifier();
    const QUuid b = ajouterPhoto(u"B.jpg"_s)->identifier();
    const QUuid c = ajouterPhoto(u"C.jpg"_s)->identifier();
    const QUuid d = ajouterPhoto(u"D.jpg"_s)->identifier();
    const auto changer = [](const std::shared_ptr<Photo>& photo, PhotoStatus statut, const QStringList& tags) {
        photo->setStatus(statut);
        photo->setEtiquettes(tags);
    };
    changer(dansLaFenetre(a), PhotoStatus::pret, {u"Mer"_s});
    changer(dansLaFenetre(b), PhotoStatus::pret, {});
    changer(dansLaFenetre(c), PhotoStatus::exporte, {u"Mer"_s});
    contexte().save();
    const LibraryFilter prets = LibraryFilter::status(PhotoStatus::pret);
    const LibraryFilter exportees = LibraryFilter::status(PhotoStatus::exporte);
    const LibraryFilter mer = LibraryFilter::etiquette(u"Mer"_s);
    ASSERT_TRUE(attendre([&] { return compteDeLaLigne(mer) == 2; }));

    cliquerLaLigne(prets);
    EXPECT_TRUE(attendre([&] { return photosDeLaGrille() == QSet<QUuid>{a, b}; }));
    EXPECT_TRUE(ligneChoisie(prets));

    // Another row clicked while the list of the first is built: the thread that builds the lists
    // is held until the second click.
    std::promise<void> lache;
    contenu().etat().memo().retenirLeFilDesListes([fin = lache.get_future().share()] { fin.wait(); });
    // Let go whatever happens below, so that the thread never waits for ever.
    const std::shared_ptr<void> lacher(nullptr, [&lache](void*) {
        try {
            lache.set_value();
        } catch (const std::future_error&) {
        }
    });
    ColonneDeGauche& colonne = contenu().colonne();
    const QPoint exporteesAuCentre
        = colonne.vue()->visualRect(colonne.modele().index(colonne.modele().ligneDe(exportees))).center();
    QTest::mouseClick(colonne.vue()->viewport(), Qt::LeftButton, {}, exporteesAuCentre);
    QCoreApplication::processEvents();
    EXPECT_TRUE(contenu().etat().memo().constructionEnCours());
    cliquerLaLigne(mer);
    lache.set_value();
    (void)lacher;
    EXPECT_TRUE(attendre([&] { return photosDeLaGrille() == QSet<QUuid>{a, c}; }));
    EXPECT_TRUE(ligneChoisie(mer));
    EXPECT_FALSE(ligneChoisie(exportees));
    tourner();
    EXPECT_EQ(photosDeLaGrille(), (QSet<QUuid>{a, c})) << "a list of a former row came after";

    // Another context saves new statuses and tags.
    {
        auto fond = app().container()->nouveauContexte();
        for (const auto& photo : fond->fetch<Photo>(QSet<QUuid>{b, d})) {
            if (photo->identifier() == b)
                changer(photo, PhotoStatus::exporte, {u"Mer"_s});
            else
                changer(photo, PhotoStatus::pret, {u"Mer"_s, u"Mer"_s});
        }
        for (const auto& photo : fond->fetch<Photo>(QSet<QUuid>{a}))
            photo->setEtiquettes({});
        fond->save();
    }
    EXPECT_TRUE(attendre([&] { return photosDeLaGrille() == QSet<QUuid>{b, c, d}; }));
    EXPECT_TRUE(attendre([&] {
        return compteDeLaLigne(prets) == 2 && compteDeLaLigne(exportees) == 2 && compteDeLaLigne(mer) == 4
            && compteDeLaLigne(LibraryFilter::status(PhotoStatus::aTraiter)) == 0;
    })) << compteDeLaLigne(prets)
        << " " << compteDeLaLigne(exportees) << " " << compteDeLaLigne(mer);

    // The rows clicked then show the saved values.
    cliquerLaLigne(prets);
    EXPECT_TRUE(attendre([&] { return photosDeLaGrille() == QSet<QUuid>{a, d}; }));
    cliquerLaLigne(exportees);
    EXPECT_TRUE(attendre([&] { return photosDeLaGrille() == QSet<QUuid>{b, c}; }));
}

TEST_F(CeQueVoitLUtilisateur, drawsFileNamesAsNamesNeverAsTextThatActsOnTheLine)
{
    demarrer();
    // A right-to-left override would draw "gpj.<override>exe.jpg" as "gpj.gpj.exe".
    const auto piege = ajouterPhoto(u"gpj.\u202Eexe.jpg"_s);
    selectionner({piege->identifier()});
    SinglePhotoInspector* inspecteur = nullptr;
    ASSERT_TRUE(attendre([&] {
        inspecteur = contenu().inspecteur().inspecteurDUnePhoto();
        return inspecteur != nullptr && inspecteur->photo() == piege;
    }));
    const QString entete = inspecteur->entete()->nom()->text();
    EXPECT_FALSE(entete.contains(QChar(0x202E))) << "the override reached the header";
    EXPECT_TRUE(entete.startsWith(QChar(0x2068)));
    EXPECT_TRUE(entete.contains(u"exe.jpg"_s)) << entete.toStdString();

    // Its banner, once the file is gone and the user asks to find it.
    ASSERT_TRUE(QFile::remove(chemin(u"gpj.\u202Eexe.jpg"_s)));
    piege->setFileIsMissing(true);
    contexte().save();
    ASSERT_TRUE(attendre([&] { return inspecteur->avisIntrouvable()->isVisible(); }));
    cliquer(inspecteur->avisIntrouvable()->bouton());
    ASSERT_TRUE(contenu().etat().banner().has_value());
    EXPECT_FALSE(contenu().etat().banner()->message.contains(QChar(0x202E)));

    // A line break in a name is shown, never made.
    const auto sautDeLigne = ajouterPhoto(u"un\ndeux.jpg"_s);
    selectionner({sautDeLigne->identifier()});
    ASSERT_TRUE(attendre([&] {
        inspecteur = contenu().inspecteur().inspecteurDUnePhoto();
        return inspecteur != nullptr && inspecteur->photo() == sautDeLigne;
    }));
    const QString montre = inspecteur->entete()->nom()->text().remove(u'\n');
    EXPECT_TRUE(montre.contains(u"un\u240Adeux"_s)) << montre.toStdString();
}

TEST_F(CeQueVoitLUtilisateur, aSendThatDidNotGoOffersItsPhotosAgainFromTheSheetAndFromTheStrip)
{
    demarrer();
    // A server whose key the user never accepted: the send is refused before any connection.
    const UnSeulServeur nas;
    const auto a = ajouterPhoto(u"A.jpg"_s);
    const auto b = ajouterPhoto(u"B.jpg"_s);
    selectionner({a->identifier(), b->identifier()});

    choisir(fenetre().menus().fichier(), u"Exporter…"_s);
    auto* feuille = qobject_cast<EcritureSheet*>(dialogue());
    ASSERT_NE(feuille, nullptr);
    ASSERT_EQ(feuille->cartes().size(), 3);
    cliquer(feuille->cartes().at(2));
    ASSERT_EQ(feuille->boutonDAction()->text(), u"Envoyer 2 photos vers « NAS »"_s);
    cliquer(feuille->boutonDAction());
    ASSERT_TRUE(feuille->modeDEnvoi());
    // The detail is this send's; the photos it could not send are offered again.
    EXPECT_EQ(feuille->envoiEnCours()->nomDuServeur()->text(), u"NAS"_s);
    EXPECT_EQ(feuille->envoiEnCours()->nombres()->text(), u"0 photo envoyée, 2 non envoyées."_s);
    EXPECT_FALSE(feuille->boutonReessayer()->isHidden());
    EXPECT_EQ(feuille->boutonReessayer()->text(), u"Réessayer 2 photos"_s);
    cliquer(u"Fermer"_s);

    // The strip counts them and says where to send them again; its "Détails" opens right there.
    EnvoiProgressBar* barre = contenu().panneauDeLaGrille().barreDEnvoi();
    ASSERT_TRUE(attendre([&] { return barre->isVisible(); }));
    EXPECT_EQ(barre->titre()->text(), u"2 photos non envoyées"_s);
    cliquer(barre->details());
    auto* depuisLaBarre = qobject_cast<EcritureSheet*>(dialogue());
    ASSERT_NE(depuisLaBarre, nullptr);
    EXPECT_TRUE(depuisLaBarre->modeDEnvoi());
    EXPECT_FALSE(depuisLaBarre->boutonReessayer()->isHidden()) << "the export window offers no retry";
    EXPECT_EQ(depuisLaBarre->boutonReessayer()->text(), u"Réessayer 2 photos"_s);
    cliquer(u"Fermer"_s);
}

// The balance at the foot of the left column speaks the language chosen since, its count grouped
// as that language groups numbers.
TEST_F(CeQueVoitLUtilisateur, theLeftColumnsCreditBalanceFollowsAChangeOfLanguage)
{
    demarrer(LangueInterface::anglais);
    connecteAuStandIn(1500);
    SoldeDeCredits* solde = contenu().colonne().solde();
    ASSERT_TRUE(attendre([&] { return solde->isVisible() && solde->credits() == 1500; }))
        << "the column shows no balance";
    EXPECT_EQ(solde->text(), u"1,500 credits"_s);

    AppSettings::shared().setLangueInterface(LangueInterface::allemand);
    EXPECT_TRUE(attendre([&] { return solde->text() == u"1.500 Credits"_s; })) << solde->text().toStdString();
    EXPECT_EQ(solde->accessibleName(), traduireEn(LangueInterface::allemand, u"Solde de crédits"_s));
    EXPECT_EQ(solde->toolTip(),
        traduireEn(LangueInterface::allemand,
            u"Votre solde : un crédit par photo analysée ou traduite. Cliquer ouvre votre compte."_s));
    EXPECT_NE(solde->toolTip(),
        traduireEn(LangueInterface::anglais,
            u"Votre solde : un crédit par photo analysée ou traduite. Cliquer ouvre votre compte."_s));
}

} // namespace
