// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of the main window at once, the program started as it starts: the
// inspector's notice of missing files, the grid's tag menu, the end of a custom order, the
// counts of the left column during the tutorial, and file names drawn as names.
#include "FenetreDuProgramme.h"

#include "App/DemoDuTutoriel.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/GrilleInteractive.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/MenuDesVignettes.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "Views/Inspector/AvisFichierIntrouvable.h"
#include "Views/Inspector/EnteteDeLaPhoto.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/MainWindow/EtapeTutoriel.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Operations/OperationsSurLesPhotos.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Store/ModelContext.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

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

    // The texts of the "Associer à un tag" submenu of a right click on the photo's thumbnail;
    // `choisir`, when given, is then chosen there.
    QStringList tagsDuMenu(const QUuid& photo, const QString& choisir = {})
    {
        QStringList textes;
        std::optional<QRectF> cadre;
        EXPECT_TRUE(attendre([&] {
            grille().suivi().montrer(photo);
            for (const auto& c : grille().suivi().cadres())
                if (c.photo == photo)
                    cadre = c.rectangle.translated(0, -grille().zone().haut());
            return cadre.has_value();
        }));
        if (!cadre)
            return textes;
        bool montre = false;
        grille().menuDesVignettes().montrer = [&](QMenu& menu, const QPoint&) {
            if (montre)
                return;
            montre = true;
            for (QAction* action : menu.actions()) {
                if (action->menu() == nullptr || action->text() != u"Associer à un tag"_s)
                    continue;
                for (QAction* tag : action->menu()->actions())
                    if (!tag->isSeparator())
                        textes.append(tag->text());
                if (QAction* choisi = item(action->menu(), choisir))
                    choisi->trigger();
            }
        };
        const QPoint point = cadre->adjusted(5, 5, -5, -5).center().toPoint();
        QWidget* vue = grille().viewport();
        QTest::mouseClick(vue, Qt::RightButton, {}, point);
        if (!montre) {
            // The request the window system makes of a right click.
            QContextMenuEvent demande(QContextMenuEvent::Mouse, point, vue->mapToGlobal(point));
            QApplication::sendEvent(vue, &demande);
        }
        tourner();
        EXPECT_TRUE(montre) << "no menu came";
        return textes;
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
    EXPECT_TRUE(contenu().etat().banner()->message.contains(u"B.jpg"_s)) << contenu().etat().banner()->message.toStdString();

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
    // A drop puts one before the other, whichever order the grid showed.
    const bool avant = contenu().operations().deplacer({b->identifier()}, a->identifier(), false);
    ASSERT_TRUE(avant || contenu().operations().deplacer({a->identifier()}, b->identifier(), false));
    tourner();
    ASSERT_TRUE(contenu().etat().ordrePerso().has_value());

    cliquerLaLigne(LibraryFilter::status(PhotoStatus::aTraiter));
    ASSERT_EQ(contenu().etat().filter(), LibraryFilter::status(PhotoStatus::aTraiter));
    EXPECT_FALSE(contenu().etat().ordrePerso().has_value()) << "the custom order outlived the first change of filter";
}

TEST_F(CeQueVoitLUtilisateur, duringATutorialStepOverAnEmptyLibraryTheLeftColumnCountsTheDemoPhotos)
{
    demarrer();
    ASSERT_EQ(compteDeLaLigne(LibraryFilter::all()), 0);
    const auto demo = DemoDuTutoriel::shared().photosDeDemo();
    ASSERT_FALSE(demo.isEmpty());

    contenu().etat().setEtapeTutoriel(EtapeTutoriel::colonne);
    EXPECT_TRUE(attendre([&] { return compteDeLaLigne(LibraryFilter::all()) == demo.size(); }))
        << "the column counts " << compteDeLaLigne(LibraryFilter::all()) << " photos, the grid shows " << demo.size();

    // Once the tutorial ends, the library's own counts come back.
    contenu().etat().setEtapeTutoriel(std::nullopt);
    EXPECT_TRUE(attendre([&] { return compteDeLaLigne(LibraryFilter::all()) == 0; }));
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

} // namespace
