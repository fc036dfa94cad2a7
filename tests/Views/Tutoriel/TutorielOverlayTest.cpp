// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/FenetreDuTutoriel.h"

#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Runs/AnalysisCoordinator.h"
#include "Views/Browsing/EvenementsDeLaFenetre.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/ThumbnailCache.h"
#include "Views/Inspector/BoutonEffacerMetadonnees.h"
#include "Views/Inspector/EnteteDeLaPhoto.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/PublicationDesActions.h"
#include "Views/MainWindow/Suivi/AssoupissementDeLaBoucle.h"
#include "Views/Sheets/Travaux/AnalysisSheet.h"
#include "Views/Tutoriel/AnneauDeBarre.h"
#include "Views/Tutoriel/ApercuDeFenetre.h"
#include "Views/Tutoriel/CarteDEtape.h"
#include "Views/Tutoriel/OutilsDeDemo.h"
#include "Views/Tutoriel/PhotosDeDemo.h"
#include "Views/Tutoriel/PlacementDuTutoriel.h"
#include "Views/Tutoriel/RepereDeBarre.h"
#include "Views/Tutoriel/UneDemo.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/AffichageQt.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using LeTutoriel = FenetreDuTutoriel;

// A point of the dimming: the hole's centre when there is one, else a corner away from the card.
QPoint surLOmbre(const TutorielOverlay& overlay)
{
    // The centre of the hole serves as well as the dimming, because a click there also goes to the
    // next step.
    if (const auto trou = overlay.surbrillance())
        return trou->center().toPoint();
    return {4, overlay.height() - 4};
}

TEST_F(LeTutoriel, walksTheTwentyOneStepsBySuivantReturnAndAClickOnTheDimming)
{
    ouvrir();
    // Before a step is set the overlay covers the content but lets clicks through to it. It takes
    // them only while a step is shown, and the end of the test checks that it lets go again.
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(fenetre->rect(), overlay->geometry());
    aller(EtapeTutoriel::colonne);
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_NE(nullptr, overlay->carte());
    // The first step has nothing before it, so its card has no back button.
    EXPECT_EQ(nullptr, overlay->carte()->precedent());
    for (int raw = 0; raw < 21; ++raw) {
        SCOPED_TRACE(raw);
        ASSERT_EQ(Tutoriel::etapeDepuis(raw), etat().etapeTutoriel());
        // The card is fetched again in each pass and not kept across a step change. After the last
        // step there is none.
        CarteDEtape* carte = overlay->carte();
        ASSERT_NE(nullptr, carte);
        EXPECT_TRUE(carte->isVisible());
        EXPECT_EQ(u"%1/21"_s.arg(raw + 1), carte->compteur()->text());
        EXPECT_EQ(Tutoriel::titre(*Tutoriel::etapeDepuis(raw)), carte->titre()->text());
        EXPECT_EQ(raw == 20 ? u"Terminer"_s : u"Suivant"_s, carte->suivant()->text());
        // A step that has a preview is shown as a panel, the others as a plain card.
        EXPECT_EQ(Tutoriel::apercu(*Tutoriel::etapeDepuis(raw)).has_value(), carte->estUnPanneau());
        // The card lies inside the overlay, whole.
        EXPECT_TRUE(overlay->rect().contains(carte->geometry()))
            << carte->geometry().x() << "," << carte->geometry().y();
        // The three ways of advancing take turns, seven times each over the 21 steps. Step 20
        // gives 20 % 3 = 2, so the tutorial is ended by a click on the dimming.
        switch (raw % 3) {
        case 0: QTest::mouseClick(carte->suivant(), Qt::LeftButton); break;
        case 1:
            // The card keeps the keyboard's focus; Return there goes on.
            ASSERT_TRUE(carte->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        default: cliquer(surLOmbre(*overlay)); break;
        }
        tourner();
    }
    EXPECT_EQ(std::nullopt, etat().etapeTutoriel());
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(nullptr, overlay->carte());
    EXPECT_EQ(nullptr, RepereDeBarre::anneau());
}

TEST_F(LeTutoriel, spotlightsTheContentAndAdvancesOnAClickInTheHole)
{
    ouvrir();
    aller(EtapeTutoriel::grille);
    const auto trou = overlay->surbrillance();
    ASSERT_TRUE(trou.has_value());
    // The overlay has the same geometry as the content's rect, so a position mapped to fenetre can
    // be compared with the hole directly. A panel at (200, 0) sized 600 × 500 gives a hole at
    // (196, -4) sized 608 × 508.
    const QRect grille(fenetre->panneauDeLaGrille().mapTo(fenetre, QPoint(0, 0)), fenetre->panneauDeLaGrille().size());
    EXPECT_EQ(QRectF(grille).adjusted(-4, -4, 4, 4), *trou);
    EXPECT_EQ(nullptr, RepereDeBarre::anneau());
    // The card below or beside the hole, never over its centre.
    EXPECT_FALSE(overlay->carte()->geometry().contains(trou->center().toPoint()));
    attendreLeFondu();
    enregistrerInstantanes(*principale, u"Tutoriel-grille"_s);
    // The hole shows the grid but does not hand it the click: the overlay takes it and moves on to
    // the next step.
    cliquer(trou->center().toPoint());
    tourner();
    EXPECT_EQ(EtapeTutoriel::panneau, etat().etapeTutoriel());
    // A click on the card itself does not advance; "Quitter" ends.
    cliquer(overlay->carte()->geometry().topLeft() + QPoint(5, 5));
    tourner();
    EXPECT_EQ(EtapeTutoriel::panneau, etat().etapeTutoriel());
    // A new interface language shows at once.
    definirLangueCourante(LangueInterface::anglais);
    QEvent changement(QEvent::LanguageChange);
    // sendEvent() delivers the change to the overlay before it returns. The texts are read from
    // overlay->carte() after a turn of the loop, not from a card pointer taken earlier.
    QCoreApplication::sendEvent(overlay, &changement);
    tourner();
    EXPECT_EQ(u"The right panel"_s, overlay->carte()->titre()->text());
    EXPECT_EQ(u"Next"_s, overlay->carte()->suivant()->text());
    // Leaving works from the middle of the tutorial and clears the step, just as finishing the
    // last one does.
    QTest::mouseClick(overlay->carte()->quitter(), Qt::LeftButton);
    tourner();
    EXPECT_EQ(std::nullopt, etat().etapeTutoriel());
}

TEST_F(LeTutoriel, goesBackFromTheAnalysisWindowToAnalyser)
{
    ouvrir();
    aller(EtapeTutoriel::analyser);
    QTest::mouseClick(overlay->carte()->suivant(), Qt::LeftButton);
    tourner();
    ASSERT_EQ(EtapeTutoriel::fenetreAnalyse, etat().etapeTutoriel());
    CarteDEtape* panneau = overlay->carte();
    ASSERT_TRUE(panneau->estUnPanneau());
    EXPECT_EQ(4, panneau->textesDesPoints().size());
    EXPECT_EQ(Tutoriel::points(EtapeTutoriel::fenetreAnalyse).at(3).texte, panneau->textesDesPoints().at(3)->text());
    // The expected size comes from the same scale function, applied to the overlay's real size. An
    // overlay of 1400 × 348 would give (348 - 68) / 560 = 0.5 and a preview of 280 × 280.
    const double s = PlacementDuTutoriel::echelleDeLApercu(QSizeF(560, 560), QSizeF(overlay->size()));
    EXPECT_EQ(QSize(qRound(560 * s), qRound(560 * s)), panneau->apercu()->size());
    // The panel is centred.
    EXPECT_NEAR(overlay->rect().center().x(), panneau->geometry().center().x(), 1);
    EXPECT_NEAR(overlay->rect().center().y(), panneau->geometry().center().y(), 1);
    EXPECT_EQ(nullptr, RepereDeBarre::anneau());
    attendreLeFondu();
    enregistrerInstantanes(*principale, u"Tutoriel-fenetreAnalyse"_s);
    // The panel's pointer is used up to this click and no further, since the click changes the
    // step.
    ASSERT_NE(nullptr, panneau->precedent());
    QTest::mouseClick(panneau->precedent(), Qt::LeftButton);
    tourner();
    EXPECT_EQ(EtapeTutoriel::analyser, etat().etapeTutoriel());
}

struct CasDeLangue {
    LangueInterface langue;
    // The label expected on the button in that language, written out so that the check does not
    // depend on the translation function.
    const char16_t* importer;
};

class LAnneau : public FenetreDuTutoriel, public ::testing::WithParamInterface<CasDeLangue> {};

TEST_P(LAnneau, framesImporterAndPutsTheCardUnderIt)
{
    // The language is set before the window opens, so the bar's buttons are built with their
    // labels in it. The map of buttons is still keyed by the French titles.
    definirLangueCourante(GetParam().langue);
    ouvrir();
    BoutonDeBarre* importer = boutons.value(u"Importer"_s);
    ASSERT_EQ(QString::fromUtf16(GetParam().importer), importer->accessibleName());
    aller(EtapeTutoriel::importer);
    AnneauDeBarre* anneau = RepereDeBarre::anneau();
    ASSERT_NE(nullptr, anneau);
    // The ring is a child of the main window, not of the overlay: the overlay covers only the
    // content, and the bar lies outside it. The ring's geometry is therefore in the main window's
    // coordinates, while the card's is in the overlay's.
    EXPECT_EQ(principale.get(), anneau->parentWidget());
    EXPECT_TRUE(anneau->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(dansLaFenetre(importer).adjusted(-3, -3, 3, 3), anneau->geometry());
    // Clicks go through the ring to the button.
    QWidget* sous = principale->childAt(anneau->geometry().center());
    // childAt() returns the deepest widget, which may be a child inside the button, so either one
    // is accepted.
    EXPECT_TRUE(sous == importer || importer->isAncestorOf(sous));
    // No hole for a bar step; the card 16 points under the content's top, centred on the button.
    EXPECT_FALSE(overlay->surbrillance().has_value());
    const QRect carte = overlay->carte()->geometry();
    EXPECT_EQ(16, carte.y());
    const double centre = QRectF(dansLOverlay(importer)).center().x();
    // The card is 330 wide, hence the 165, and never starts closer than 16 to the left edge. A
    // button centred at 450 puts it at 285; one centred at 120 would give -45 and so 16.
    EXPECT_NEAR(std::max(centre - 165, 16.0), carte.x(), 1);
    attendreLeFondu();
    enregistrerInstantanes(*principale, u"Tutoriel-importer-"_s + rawValue(GetParam().langue));

    // "Analyser" comes from the anchors; the window step after it has no ring.
    aller(EtapeTutoriel::analyser);
    ASSERT_NE(nullptr, RepereDeBarre::anneau());
    EXPECT_EQ(dansLaFenetre(boutons.value(u"Analyser"_s)).adjusted(-3, -3, 3, 3), RepereDeBarre::anneau()->geometry());
    // Moving from one bar step to another replaces the ring and does not add a second one.
    EXPECT_EQ(1, principale->findChildren<AnneauDeBarre*>().size());
    aller(EtapeTutoriel::fenetreAnalyse);
    EXPECT_EQ(nullptr, RepereDeBarre::anneau());
    EXPECT_TRUE(principale->findChildren<AnneauDeBarre*>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EnAnglaisEtEnAllemand, LAnneau,
    ::testing::Values(
        CasDeLangue{LangueInterface::anglais, u"Import"}, CasDeLangue{LangueInterface::allemand, u"Importieren"}));

// The tutorial's greens are the palette's (not the desktop's green), its cards and the previews'
// content lie on the palette's background, in the light and in the dark appearance alike.
TEST_F(LeTutoriel, drawsItsRingsSymbolsAndCardsInThePalettesColours)
{
    // Returns the first pixel with the highest alpha. The antialiased edges of a symbol are partly
    // transparent, so its most opaque pixel is the one that shows the colour it was drawn in. An
    // image with nothing drawn gives transparent, which fails the comparison.
    const auto plusOpaque = [](const QImage& image) {
        QColor meilleure(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() > meilleure.alpha())
                    meilleure = c;
        return meilleure;
    };
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        SCOPED_TRACE(apparence == Apparence::claire ? "claire" : "sombre");
        // The appearance holds until the end of the pass. It is set before ouvrir(), so the window
        // is built and drawn under it.
        AvecApparence sous(apparence);
        ouvrir();
        const QColor vert = Palette::couleur(CouleurDePalette::accent, apparence);
        const QColor fond = Palette::couleur(CouleurDePalette::surface, apparence);

        // The spotlight's ring and the card.
        aller(EtapeTutoriel::grille);
        attendreLeFondu();
        const auto trou = overlay->surbrillance();
        ASSERT_TRUE(trou.has_value());
        const QImage ombre = rendu(*overlay);
        // Samples one pixel inside the hole's left edge at mid-height, where the ring's line runs.
        // The fade has to be over by then, or the colours read would be blends.
        EXPECT_TRUE(memeCouleur(vert, couleurA(ombre, QPoint(int(trou->left()) + 1, int(trou->center().y())))));
        const QRect carte = overlay->carte()->geometry();
        // Eight pixels in from the card's left edge, at mid-height, the card shows its bare
        // background.
        EXPECT_TRUE(memeCouleur(fond, couleurA(ombre, carte.topLeft() + QPoint(8, carte.height() / 2))));

        // The ring over a button of the bar.
        aller(EtapeTutoriel::importer);
        AnneauDeBarre* anneau = RepereDeBarre::anneau();
        ASSERT_NE(nullptr, anneau);
        // The ring is rendered alone, so the point sampled on its left side holds the stroke and
        // nothing of the button beneath.
        const QImage trait = rendu(*anneau);
        EXPECT_TRUE(memeCouleur(vert, couleurA(trait, QPoint(2, anneau->height() / 2))));

        // A panel: the symbols of its points.
        bool panneauVu = false;
        // Looks for the first step that has both a preview and points, and stops after checking
        // that one.
        for (int raw = 0; raw < 21 && !panneauVu; ++raw) {
            const EtapeTutoriel etape = *Tutoriel::etapeDepuis(raw);
            if (!Tutoriel::apercu(etape) || Tutoriel::points(etape).isEmpty())
                continue;
            aller(etape);
            CarteDEtape* panneau = overlay->carte();
            ASSERT_NE(nullptr, panneau);
            ASSERT_FALSE(panneau->symbolesDesPoints().isEmpty());
            for (QLabel* symbole : panneau->symbolesDesPoints())
                EXPECT_TRUE(memeCouleur(vert, plusOpaque(symbole->pixmap().toImage()), 3));
            attendreLeFondu();
            const QRect cadre = panneau->geometry();
            EXPECT_TRUE(memeCouleur(fond, couleurA(rendu(*overlay), cadre.topLeft() + QPoint(8, cadre.height() / 2))));
            panneauVu = true;
        }
        // Without this the test would pass with no symbol checked if no step had both a preview
        // and points.
        EXPECT_TRUE(panneauVu);
        // The tutorial is ended before the next pass opens a window under the other appearance.
        aller(std::nullopt);
    }
}

// The preview of a window shows its content on the palette's background, not the window's.
TEST(LApercuDUneFenetre, showsItsContentOnThePalettesBackground)
{
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        SCOPED_TRACE(apparence == Apparence::claire ? "claire" : "sombre");
        AvecApparence sous(apparence);
        auto* contenu = new QWidget;
        auto* libelle = new QLabel(u"Contenu"_s, contenu);
        // The label is moved to (100, 100) so that the pixel read at (20, 20) is plain background
        // and not text.
        libelle->move(100, 100);
        ApercuDeFenetre apercu(QSize(300, 200), 1.0, contenu);
        const QImage image = rendu(apercu);
        EXPECT_TRUE(
            memeCouleur(Palette::couleur(CouleurDePalette::surface, apparence), couleurA(image, QPoint(20, 20))));
    }
}

TEST_F(LeTutoriel, ringsTheSearchFieldAndFollowsItThroughAResize)
{
    ouvrir();
    aller(EtapeTutoriel::recherche);
    ASSERT_NE(nullptr, RepereDeBarre::anneau());
    EXPECT_EQ(dansLaFenetre(recherche).adjusted(-3, -3, 3, 3), RepereDeBarre::anneau()->geometry());
    // Taken before the resize, to prove afterwards that the field has moved. If it stayed put, a
    // ring that never followed it would pass the same comparison.
    const QRect avant = dansLaFenetre(recherche);

    principale->resize(1500, 820);
    tourner();
    horloge.avancer(0ms);
    tourner();
    ASSERT_NE(avant, dansLaFenetre(recherche)) << "the spring moves the field";
    ASSERT_NE(nullptr, RepereDeBarre::anneau());
    EXPECT_EQ(dansLaFenetre(recherche).adjusted(-3, -3, 3, 3), RepereDeBarre::anneau()->geometry());
    EXPECT_EQ(fenetre->rect(), overlay->geometry());
    const double centre = QRectF(dansLOverlay(recherche)).center().x();
    // Near the right edge the card stops 16 short of it: 330 + 16 = 346. In an overlay 1100 wide,
    // a field centred at 1070 would give 905, so the card goes to 754.
    EXPECT_NEAR(std::min(centre - 165, overlay->width() - 346.0), overlay->carte()->geometry().x(), 1);

    // The sort control comes from its anchor; leaving the tutorial removes the ring.
    aller(EtapeTutoriel::tri);
    ASSERT_NE(nullptr, RepereDeBarre::anneau());
    EXPECT_EQ(dansLaFenetre(tri).adjusted(-3, -3, 3, 3), RepereDeBarre::anneau()->geometry());
    aller(std::nullopt);
    EXPECT_EQ(nullptr, RepereDeBarre::anneau());
}

TEST_F(LeTutoriel, showsInertPreviewsThatStartNothing)
{
    ouvrir();
    UneDemo demo;
    // The environment is set before the step with a preview is reached. Its last function holds
    // demo by reference, so demo has to outlive every preview built from it.
    overlay->setEnvironnementDesApercus(
        EnvironnementDesApercus{*reglages, *compte, *defauts, etat().envoi(), [](const QString&) {},
            [&demo] {
                return DemoDesApercus{{demo.photo}, demo.conteneur};
            }});

    // At half the scale the analysis sheet, laid out at 560 × 560, takes 280 × 280.
    auto* sheet = contenuDeLApercu(
        ApercuTutoriel::analyse, EnvironnementDesApercus{*reglages, *compte, *defauts, etat().envoi(), {}, [&demo] {
                                                             return DemoDesApercus{{demo.photo}, demo.conteneur};
                                                         }});
    // Checked before the spy below uses the cast pointer, which is null for any other kind of
    // content.
    ASSERT_NE(nullptr, qobject_cast<AnalysisSheet*>(sheet));
    QSignalSpy departs(qobject_cast<AnalysisSheet*>(sheet), &AnalysisSheet::onStart);
    QWidget cadre;
    // The sheet keeps its full 560 × 560 layout and is not shown on screen itself. What appears is
    // an image of it, drawn at half the size.
    auto* apercu = new ApercuDeFenetre(QSize(560, 560), 0.5, sheet, &cadre);
    cadre.resize(300, 300);
    cadre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cadre));
    tourner();
    EXPECT_EQ(QSize(280, 280), apercu->size());
    EXPECT_EQ(QSize(560, 560), sheet->size());
    EXPECT_TRUE(sheet->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_FALSE(apercu->image().isNull());
    // At the middle of the preview childAt() finds nothing, so the preview is transparent for the
    // mouse and a click there has no widget to reach.
    EXPECT_EQ(nullptr, cadre.childAt(140, 140));
    // The clicks go to the native window, so Qt picks the target widget as it does for a real
    // mouse. Steps of 30 from 10 to 250 give nine positions each way, 81 clicks over the whole
    // preview.
    for (int y = 10; y < 280; y += 30)
        for (int x = 10; x < 280; x += 30)
            QTest::mouseClick(cadre.windowHandle(), Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_EQ(0, departs.count());
    // The previews work with a shared demo analysis object, so it is checked as well as the
    // sheet's signal.
    EXPECT_FALSE(OutilsDeDemo::shared().analyse->isRunning());

    // In the overlay: clicks over the export preview change neither the step nor the demo file.
    const QDateTime modifie = QFileInfo(demo.chemin).lastModified();
    const QString nom = demo.photo->filePath();
    aller(EtapeTutoriel::fenetreExport);
    ApercuDeFenetre* export_ = overlay->carte()->apercu();
    ASSERT_NE(nullptr, export_);
    ASSERT_NE(nullptr, export_->contenu());
    // The preview sits inside the card, so its corner is mapped to the overlay's coordinates,
    // which cliquer() expects.
    const QRect zone(export_->mapTo(overlay, QPoint(0, 0)), export_->size());
    for (int y = zone.top() + 5; y < zone.bottom(); y += 40)
        for (int x = zone.left() + 5; x < zone.right(); x += 40)
            cliquer(QPoint(x, y));
    tourner();
    EXPECT_EQ(EtapeTutoriel::fenetreExport, etat().etapeTutoriel());
    EXPECT_EQ(modifie, QFileInfo(demo.chemin).lastModified());
    EXPECT_EQ(nom, demo.photo->filePath());
    attendreLeFondu();
    enregistrerInstantanes(*principale, u"Tutoriel-fenetreExport"_s);
}

TEST_F(LeTutoriel, keepsTheDeleteKeyAndTheInspectorsRenameAndEraseAwayFromTheDemo)
{
    ouvrir();
    auto* evenements = fenetre->findChild<EvenementsDeLaFenetre*>();
    ASSERT_NE(nullptr, evenements);
    QSignalSpy suppressions(evenements, &EvenementsDeLaFenetre::toucheSupprimer);
    aller(EtapeTutoriel::panneau);
    // During a step the focus is in the tutorial's card, so these keys start there. The spy shows
    // whether one gets through to the window's own delete handling.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    tourner();
    EXPECT_EQ(0, suppressions.count());
    EXPECT_TRUE(etat().pendingRemoval().isEmpty());

    // The demo photo in the inspector: its rename field does not open, nor commit on Tab, and
    // its erase button is off.
    UneDemo demo;
    fenetre->inspecteur().setPhotos({demo.photo}, {});
    SinglePhotoInspector* une = fenetre->inspecteur().inspecteurDUnePhoto();
    ASSERT_NE(nullptr, une);
    EXPECT_FALSE(une->boutonEffacer()->isEnabled());
    EnteteDeLaPhoto* entete = une->entete();
    EXPECT_FALSE(entete->champDuNom()->isEnabled());
    // Calls the rename directly, past the disabled field, to show that the header itself refuses
    // it for a demo photo. No typed name may be pending afterwards.
    entete->commencerRenommage(2);
    EXPECT_FALSE(entete->nomSaisi().has_value());
    QTest::keyClicks(entete->champDuNom(), u"renomme"_s);
    QTest::keyClick(entete->champDuNom(), Qt::Key_Tab);
    tourner();
    // Both the record's path and the file on disk are checked, since a rename would change the two
    // together.
    EXPECT_EQ(demo.chemin, demo.photo->filePath());
    EXPECT_TRUE(QFileInfo::exists(demo.chemin));

    // Once the tutorial ends, the Delete key and the controls work again.
    aller(std::nullopt);
    // The card is gone, so the key is sent to the main window. The same spy stood at 0 until now,
    // so its single count comes from this press.
    QTest::keyClick(principale.get(), Qt::Key_Delete);
    tourner();
    EXPECT_EQ(1, suppressions.count());
}

} // namespace

namespace {

// Over an empty library the tutorial's steps show the demo photos in the grid and the inspector;
// its end, or the library's first photo, gives the library's own list back.
TEST_F(LeTutoriel, showsTheDemoPhotosOverAnEmptyLibraryOnly)
{
    QList<std::shared_ptr<Photo>> demo;
    for (int i = 0; i < 3; ++i)
        demo.append(std::make_shared<Photo>(u"demo-%1.jpg"_s.arg(i), u"/demo/demo-%1.jpg"_s.arg(i), u"jpg"_s));
    ouvrir();
    // Setting the source shows nothing by itself: the grid still has no rows until a step begins.
    // The function copies the list but shares the Photo objects, so the inspector can be compared
    // by pointer below.
    fenetre->etat().memo().setPhotosDeDemo([demo] { return demo; });
    const auto lignes = [this] { return fenetre->panneauDeLaGrille().modele().rowCount(); };
    EXPECT_EQ(lignes(), 0);

    aller(EtapeTutoriel::grille);
    EXPECT_EQ(lignes(), 3);
    etat().setSelection({demo[1]->identifier()});
    laisserLaBoucleSAssoupir();
    tourner();
    ASSERT_EQ(fenetre->inspecteur().photos().size(), 1);
    EXPECT_EQ(fenetre->inspecteur().photos().front(), demo[1]);
    // Nothing the menus and the bar offer may write, rename, move or analyse a demo photo.
    const auto& publication = fenetre->travaux().publication();
    ASSERT_TRUE(publication.selection() && publication.travail());
    // One demo photo is selected, yet the published selection counts none and lists no file. The
    // menus and the bar act on what is published here, not on the raw selection.
    EXPECT_EQ(publication.selection()->nombre, 0);
    EXPECT_TRUE(publication.selection()->fichiers.isEmpty());
    EXPECT_FALSE(publication.travail()->analysePossible);
    EXPECT_FALSE(publication.travail()->traductionPossible);
    EXPECT_FALSE(publication.travail()->exportPossible);

    aller(std::nullopt);
    EXPECT_EQ(lignes(), 0);

    aller(EtapeTutoriel::grille);
    auto reelle = std::make_shared<Photo>(u"vraie.jpg"_s, u"/photos/vraie.jpg"_s, u"jpg"_s);
    // The step is still active when the first real photo is saved. The grid goes from three rows
    // to one, not four: the demo photos are replaced, not mixed with the library's own.
    contexte().insert(reelle);
    contexte().save();
    tourner();
    ASSERT_EQ(lignes(), 1);
    EXPECT_EQ(fenetre->panneauDeLaGrille().modele().liste().ids.front(), reelle->identifier());
}

} // namespace
