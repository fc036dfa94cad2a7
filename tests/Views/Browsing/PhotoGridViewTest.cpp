// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotoGridView.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/NomDeFichierAffiche.h"
#include "Models/Texte/ReglesDeTexte.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Browsing/BarreDeLaGrille.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoCell.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/support/Encre.h"
#include "Views/support/Instantanes.h"
#include "platform/Store/ModelContext.h"

#include "support/AffichageQt.h"
#include "support/BibliothequeTemporaire.h"
#include "support/HorlogeFactice.h"
#include "support/SousLInterface.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolTip>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// The positions from `debut` towards `fin` (not included), `pas` apart.
QList<qsizetype> positionsDe(qsizetype debut, qsizetype fin, qsizetype pas)
{
    QList<qsizetype> p;
    for (qsizetype i = debut; pas > 0 ? i < fin : i > fin; i += pas)
        p.append(i);
    return p;
}

// The list of the photos at `positions` of the library's list `bibliotheque`, which it says.
ListeAffichee listeAuxPositions(const QList<std::shared_ptr<Photo>>& bibliotheque, const QList<qsizetype>& positions)
{
    ListeAffichee montree;
    montree.bibliotheque = bibliotheque;
    for (const qsizetype position : positions) {
        montree.photos.append(bibliotheque.at(position));
        montree.ids.append(bibliotheque.at(position)->identifier());
        montree.positions.append(position);
    }
    return montree;
}

// A library of 300 photos, mostly 3:2, every seventh upright and every 50th a 4:1 panorama, shown in
// a grid whose viewport is 1057 points wide, without thumbnails on disk.
struct UneGrilleDePhotos : ::testing::Test, BibliothequeTemporaire {
    // The settings read by the cells may set the language: it is put back after each test.
    SousLInterface francais{LangueInterface::francais};
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<MemoListes> memo;
    std::unique_ptr<ModeleDeLaGrille> modele;
    HorlogeFactice horloge;
    std::unique_ptr<PhotoGridView> grille;
    ListeAffichee liste;
    QSet<QUuid> rendue; // the selection the grid handed back last

    // The grid's drops reorder the shown list as the window does: the moved photos land before
    // the target, in their order in the list.
    void deplacerDansLaListe()
    {
        grille->onDeplacer = [this](const QList<QUuid>& photos, const QUuid& cible, bool) {
            ListeAffichee nouvelle;
            for (const auto& p : liste.photos)
                if (!photos.contains(p->identifier())) {
                    if (p->identifier() == cible)
                        for (const auto& q : liste.photos)
                            if (photos.contains(q->identifier()))
                                nouvelle.photos.append(q), nouvelle.ids.append(q->identifier());
                    nouvelle.photos.append(p);
                    nouvelle.ids.append(p->identifier());
                }
            modele->afficher(nouvelle);
            return true;
        };
    }

    void SetUp() override
    {
        for (int i = 0; i < 300; ++i) {
            const QString nom = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
            auto p = std::make_shared<Photo>(nom, QStringLiteral("/photos/") + nom, QStringLiteral("jpg"));
            const bool panorama = i % 50 == 49;
            const bool debout = i % 7 == 3;
            p->setPixelWidth(panorama ? 4000 : debout ? 2000 : 3000);
            p->setPixelHeight(panorama ? 1000 : debout ? 3000 : 2000);
            contexte().insert(p);
        }
        contexte().save();
        bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        memo = std::make_unique<MemoListes>(*bibliotheque);
        auto photos = bibliotheque->photos();
        std::sort(
            photos.begin(), photos.end(), [](const auto& a, const auto& b) { return a->fileName() < b->fileName(); });
        for (const auto& p : photos) {
            liste.photos.append(p);
            liste.ids.append(p->identifier());
        }
        modele = std::make_unique<ModeleDeLaGrille>(*memo);
        modele->afficher(liste);
        grille = std::make_unique<PhotoGridView>(*modele, horloge);
        QObject::connect(grille.get(), &PhotoGridView::selectionChangee, [this](const QSet<QUuid>& s) { rendue = s; });
        grille->resize(1100, 700);
        disposer(*grille);
        grille->resize(grille->width() + 1057 - grille->viewport()->width(), 700);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        grille.reset();
        modele.reset();
        memo.reset();
        bibliotheque.reset();
    }

    QUuid id(int i) const { return liste.ids[i]; }
    QSet<QUuid> ensemble(std::initializer_list<int> indices) const
    {
        QSet<QUuid> s;
        for (int i : indices)
            s.insert(id(i));
        return s;
    }
    QRectF cadre(int i) const
    {
        for (const auto& c : grille->suivi().cadres())
            if (c.photo == id(i))
                return c.rectangle;
        return {};
    }
    // The centre of a photo's thumbnail in the viewport, scrolled into view first.
    QPoint centre(int i)
    {
        grille->suivi().montrer(id(i));
        const QRectF c = cadre(i).adjusted(5, 5, -5, -5);
        const double legende = grille->avecLegendes() ? grille->suivi().legendeMesuree : 0;
        return QPointF(c.center().x(), c.top() + (c.height() - legende) / 2 - grille->zone().haut()).toPoint();
    }
    void souris(QEvent::Type type, QPoint point, Qt::KeyboardModifiers modificateurs = {},
        Qt::MouseButton bouton = Qt::LeftButton)
    {
        const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton);
        QMouseEvent e(type, point, grille->viewport()->mapToGlobal(point), bouton, boutons, modificateurs);
        QApplication::sendEvent(grille->viewport(), &e);
    }
    void clic(int i, Qt::KeyboardModifiers modificateurs = {})
    {
        const QPoint p = centre(i);
        souris(QEvent::MouseButtonPress, p, modificateurs);
        souris(QEvent::MouseButtonRelease, p, modificateurs);
    }
    bool touche(int cle, Qt::KeyboardModifiers modificateurs = {})
    {
        QKeyEvent e(QEvent::KeyPress, cle, modificateurs);
        return grille->evenementDeLaVue(&e);
    }
    int ancre() const
    {
        const auto& a = grille->selectionDeLaGrille().lastClickedID();
        return a ? static_cast<int>(liste.ids.indexOf(*a)) : -1;
    }
    // The rubrique "A" shown and scrolled 2000 points down: where it is left.
    std::optional<SuiviDeLaGrille::Ancre> ancreDeLaRubriqueA()
    {
        grille->setRubrique(QStringLiteral("A"));
        horloge.avancer(300ms);
        grille->zone().placerLeHaut(2000);
        return grille->suivi().ancreCourante();
    }
    // The first photo of each row.
    QList<int> debutsDeRangee() const
    {
        QList<int> debuts;
        int i = 0;
        for (const auto& r : grille->suivi().lignes) {
            debuts.append(i);
            i += static_cast<int>(r.photos.size());
        }
        return debuts;
    }
};

} // namespace

TEST_F(UneGrilleDePhotos, laysRowsFromItsWidthAndZoom)
{
    EXPECT_EQ(1057, grille->viewport()->width());
    const auto lignes = grille->suivi().lignes;
    ASSERT_GT(lignes.size(), 3);
    // Every row but the last fills 1028 points, cell margins included, from x = 14.
    int premiere = 0;
    for (qsizetype r = 0; r + 1 < lignes.size(); ++r) {
        const QRectF gauche = cadre(premiere);
        premiere += static_cast<int>(lignes[r].photos.size());
        const QRectF droite = cadre(premiere - 1);
        EXPECT_NEAR(14, gauche.left(), 0.01);
        EXPECT_NEAR(1028, droite.right() - gauche.left(), 0.5) << "row " << r;
    }
    EXPECT_EQ(140, PhotoGridView::largeurDeMiseEnPage(100));
    const struct {
        double zoom, hauteur;
        bool legendes;
    } zooms[] = {{100, 104, false}, {112, 112, false}, {115, 112, true}, {160, 160, true}};
    for (const auto& z : zooms) {
        grille->setThumbnailSize(z.zoom);
        EXPECT_EQ(z.hauteur, PhotoGridView::hauteurCible(z.zoom));
        EXPECT_EQ(z.legendes, grille->suivi().avecLegendes) << z.zoom;
        EXPECT_EQ(z.legendes, grille->avecLegendes());
    }
}

TEST_F(UneGrilleDePhotos, zoomsByStepsWithinItsBoundsFromTheNotificationAndTheSlider)
{
    auto& centre = NotificationsPictavo::centre();
    const double attendus[] = {190, 220, 250, 280, 310, 320};
    for (const double a : attendus) {
        Q_EMIT centre.pictavoTailleDesVignettes(30);
        EXPECT_EQ(a, grille->thumbnailSize());
    }
    EXPECT_EQ(320, grille->barre().curseur()->value());
    for (int i = 0; i < 9; ++i)
        Q_EMIT centre.pictavoTailleDesVignettes(-30);
    EXPECT_EQ(90, grille->thumbnailSize());
    Q_EMIT centre.pictavoTailleDesVignettes(std::nan(""));
    EXPECT_EQ(90, grille->thumbnailSize());
    grille->barre().curseur()->setValue(200);
    EXPECT_EQ(200, grille->thumbnailSize());
    EXPECT_EQ(200, grille->suivi().lignes.first().height > 0 ? grille->thumbnailSize() : 0);
}

TEST_F(UneGrilleDePhotos, selectsByClickAsTheModifiersSay)
{
    const struct {
        const char* cas;
        std::initializer_list<int> avant;
        int ancreAvant; // -1: none
        int clique;
        Qt::KeyboardModifiers modificateurs;
        std::initializer_list<int> apres;
        int ancreApres;
    } cas[] = {
        {"plain click among ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 12, {}, {12}, 12},
        {"ctrl-click a selected one", {3, 4}, 3, 4, Qt::ControlModifier, {3}, 4},
        {"ctrl-click wins over shift", {3}, 3, 8, Qt::ControlModifier | Qt::ShiftModifier, {3, 8}, 8},
        {"shift-click from the anchor", {3, 20}, 3, 7, Qt::ShiftModifier, {3, 4, 5, 6, 7, 20}, 3},
        {"shift-click, anchor unselected: last selected", {2, 9}, 5, 11, Qt::ShiftModifier, {2, 9, 10, 11}, 5},
        {"shift-click with nothing selected", {}, -1, 6, Qt::ShiftModifier, {6}, 6},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        grille->setSelection(ensemble(c.avant));
        if (c.ancreAvant >= 0)
            grille->selectionDeLaGrille().clicSimple(id(c.ancreAvant), SelectionDeLaGrille::Modificateurs::ctrl),
                grille->selectionDeLaGrille().clicSimple(id(c.ancreAvant), SelectionDeLaGrille::Modificateurs::ctrl);
        grille->setSelection(ensemble(c.avant));
        clic(c.clique, c.modificateurs);
        EXPECT_EQ(ensemble(c.apres), grille->selection());
        EXPECT_EQ(ensemble(c.apres), rendue);
        EXPECT_EQ(c.ancreApres, ancre());
    }
}

TEST_F(UneGrilleDePhotos, doubleClicksOpenOrRenameByWhereAndWhetherCaptionsShow)
{
    QSignalSpy ouvre(grille.get(), &PhotoGridView::onDoubleClick);
    QSignalSpy renomme(grille.get(), &PhotoGridView::renommageDemande);
    const struct {
        double zoom;
        bool sousLaVignette;
        bool renomme;
        double sous; // points below the thumbnail; 0: on it
    } cas[] = {{160, false, false, 0}, {160, true, true, 10}, {100, true, false, 3}};
    for (const auto& c : cas) {
        grille->setThumbnailSize(c.zoom);
        ouvre.clear();
        renomme.clear();
        QPoint p = centre(10);
        if (c.sousLaVignette) {
            const QRectF r = cadre(10);
            const double h = r.height() - 10 - (grille->avecLegendes() ? grille->suivi().legendeMesuree : 0);
            p.setY(static_cast<int>(r.top() + 5 + h + c.sous - grille->zone().haut()));
        }
        souris(QEvent::MouseButtonPress, p);
        souris(QEvent::MouseButtonRelease, p);
        souris(QEvent::MouseButtonDblClick, p);
        souris(QEvent::MouseButtonRelease, p);
        EXPECT_EQ(c.renomme ? 0 : 1, ouvre.size()) << c.zoom << c.sousLaVignette;
        EXPECT_EQ(c.renomme ? 1 : 0, renomme.size()) << c.zoom << c.sousLaVignette;
        EXPECT_EQ(ensemble({10}), grille->selection());
    }
}

// Keys typed with the grid focused reach its handling, as a user types them (the keyboard focus
// goes to the widget that shows the cells, not to the scroll area around it).
TEST_F(UneGrilleDePhotos, takesTheKeysTypedWhileItHasTheFocus)
{
    grille->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grille.get()));
    grille->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grille->viewport());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(rendue.size(), liste.ids.size());
}

TEST_F(UneGrilleDePhotos, aDragStartedOnAnUnselectedPhotoSelectsItAloneAndCarriesIt)
{
    QSignalSpy glisse(grille.get(), &PhotoGridView::glisserDemande);
    grille->setSelection(ensemble({1, 2}));
    const QPoint p = centre(5);
    souris(QEvent::MouseButtonPress, p, Qt::ControlModifier);
    // The press toggled 5 in; a drag on a selected photo carries the selected ones in order.
    souris(QEvent::MouseMove, p + QPoint(30, 0), Qt::ControlModifier);
    ASSERT_EQ(1, glisse.size());
    EXPECT_EQ(3, glisse.at(0).at(0).value<QList<std::shared_ptr<Photo>>>().size());
    souris(QEvent::MouseButtonRelease, p + QPoint(30, 0));
    grille->setSelection(ensemble({1, 2}));
    const auto portees = grille->selectionDeLaGrille().elementsAEmporter(id(8));
    ASSERT_EQ(1, portees.size());
    EXPECT_EQ(id(8), portees.first()->identifier());
    EXPECT_EQ(ensemble({8}), grille->selection());
    EXPECT_EQ(8, ancre());
}

TEST_F(UneGrilleDePhotos, walksTheRowsWithTheArrowKeys)
{
    const auto debuts = debutsDeRangee();
    ASSERT_GT(debuts.size(), 3);
    // Nothing selected: any arrow selects the first photo.
    EXPECT_TRUE(touche(Qt::Key_Up));
    EXPECT_EQ(ensemble({0}), grille->selection());
    // Right from the end of a row wraps to the next row's first photo.
    grille->setSelection(ensemble({debuts[1] - 1}));
    EXPECT_TRUE(touche(Qt::Key_Right));
    EXPECT_EQ(ensemble({debuts[1]}), grille->selection());
    EXPECT_EQ(debuts[1], ancre());
    // Down lands on the next row's photo whose centre is closest.
    const auto voisin = grille->suivi().voisinVertical(id(debuts[1]), true);
    ASSERT_TRUE(voisin);
    EXPECT_TRUE(touche(Qt::Key_Down));
    EXPECT_EQ(QSet<QUuid>{*voisin}, grille->selection());
    // The last photo: right is handled and moves nothing.
    grille->selectionDeLaGrille().allerA(id(299), false);
    EXPECT_TRUE(touche(Qt::Key_Right));
    EXPECT_EQ(ensemble({299}), grille->selection());
    // Shift only adds: 5 → 8, then back to 7 without dropping 8.
    grille->selectionDeLaGrille().allerA(id(5), false);
    for (int i = 0; i < 3; ++i)
        touche(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(ensemble({5, 6, 7, 8}), grille->selection());
    touche(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(ensemble({5, 6, 7, 8}), grille->selection());
    EXPECT_EQ(7, ancre());
}

TEST_F(UneGrilleDePhotos, opensWithSpaceTheShownSelectedPhotos)
{
    QSignalSpy une(grille.get(), &PhotoGridView::onDoubleClick);
    QSignalSpy plusieurs(grille.get(), &PhotoGridView::onApercuMultiple);
    grille->setSelection(ensemble({4}));
    EXPECT_TRUE(touche(Qt::Key_Space));
    EXPECT_EQ(1, une.size());
    grille->setSelection(ensemble({9, 2, 4}));
    EXPECT_TRUE(touche(Qt::Key_Space));
    ASSERT_EQ(1, plusieurs.size());
    const auto photos = plusieurs.at(0).at(0).value<QList<std::shared_ptr<Photo>>>();
    ASSERT_EQ(3, photos.size());
    EXPECT_EQ(id(2), photos[0]->identifier());
    grille->setSelection({QUuid::createUuid()});
    EXPECT_FALSE(touche(Qt::Key_Space));
    EXPECT_EQ(1, une.size());
    EXPECT_EQ(1, plusieurs.size());
}

TEST_F(UneGrilleDePhotos, drawsRubberBandsInTheirThreeModes)
{
    // From the left margin of the first row, across the first two thumbnails.
    const QRectF deuxieme = cadre(1);
    const QPoint depart(4, static_cast<int>(deuxieme.top() + 8));
    const QPoint fin(static_cast<int>(deuxieme.center().x()), static_cast<int>(deuxieme.center().y()));
    const struct {
        const char* cas;
        Qt::KeyboardModifiers modificateurs;
        std::initializer_list<int> avant;
        std::initializer_list<int> apres;
    } cas[] = {
        {"replace", {}, {5}, {0, 1}},
        {"add", Qt::ShiftModifier, {5}, {0, 1, 5}},
        {"invert", Qt::ControlModifier, {1, 5}, {0, 5}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        grille->setSelection(ensemble(c.avant));
        souris(QEvent::MouseButtonPress, depart, c.modificateurs);
        souris(QEvent::MouseMove, fin, c.modificateurs);
        ASSERT_TRUE(grille->selectionDeLaGrille().trace().apercu);
        EXPECT_EQ(ensemble(c.apres), *grille->selectionDeLaGrille().trace().apercu);
        EXPECT_EQ(ensemble(c.avant), grille->selection()) << "the band previews, the release commits";
        souris(QEvent::MouseButtonRelease, fin);
        EXPECT_EQ(ensemble(c.apres), grille->selection());
        EXPECT_EQ(0, ancre());
        EXPECT_FALSE(grille->selectionDeLaGrille().trace().rectangle);
    }
    // A plain band over nothing empties the selection, and so does a press that does not move.
    grille->setSelection(ensemble({3}));
    souris(QEvent::MouseButtonPress, QPoint(2, 2));
    souris(QEvent::MouseMove, QPoint(10, 10));
    souris(QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_TRUE(grille->selection().isEmpty());
    grille->setSelection(ensemble({3}));
    souris(QEvent::MouseButtonPress, QPoint(2, 2));
    souris(QEvent::MouseMove, QPoint(3, 3));
    souris(QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_TRUE(grille->selection().isEmpty());
}

TEST_F(UneGrilleDePhotos, aRubberBandPastTheBottomScrollsAndFollowsTheContent)
{
    const int bas = grille->viewport()->height();
    souris(QEvent::MouseButtonPress, QPoint(4, 4));
    souris(QEvent::MouseMove, QPoint(600, bas + 20));
    ASSERT_TRUE(grille->selectionDeLaGrille().trace().rectangle);
    const double finAvant = grille->selectionDeLaGrille().trace().rectangle->fin.y();
    for (int i = 0; i < 10; ++i)
        grille->suivi().tic();
    const double defile = grille->zone().haut();
    EXPECT_GT(defile, 100);
    EXPECT_NEAR(finAvant + defile, grille->selectionDeLaGrille().trace().rectangle->fin.y(), 0.01);
    const auto apercu = *grille->selectionDeLaGrille().trace().apercu;
    souris(QEvent::MouseButtonRelease, QPoint(600, bas + 20));
    EXPECT_FALSE(grille->suivi().defileAutomatiquement());
    EXPECT_EQ(apercu, grille->selection());
    const auto auDela = grille->suivi().photosDans(QRectF(30, bas + 10, 1, 1));
    ASSERT_FALSE(auDela.isEmpty());
    EXPECT_TRUE(apercu.contains(auDela.first())) << "a photo first out of view is taken";
}

TEST_F(UneGrilleDePhotos, keepsOneScrollPositionPerRubrique)
{
    auto& centre = NotificationsPictavo::centre();
    const auto ancreDeA = ancreDeLaRubriqueA();
    ASSERT_TRUE(ancreDeA && ancreDeA->photo);
    Q_EMIT centre.pictavoAvantChangementDeRubrique();
    grille->setRubrique(QStringLiteral("B"));
    horloge.avancer(300ms);
    EXPECT_EQ(0, grille->zone().haut()) << "a filter shown for the first time opens at the top";
    Q_EMIT centre.pictavoAvantChangementDeRubrique();
    // Rows above change while B is shown: A comes back to the same first visible photo.
    grille->setThumbnailSize(130);
    grille->setRubrique(QStringLiteral("A"));
    horloge.avancer(300ms);
    EXPECT_NEAR(ancreDeA->decalage, *grille->suivi().hautDeLigne(*ancreDeA->photo) - grille->zone().haut(), 1);
    EXPECT_NE(2000, grille->zone().haut()) << "the rows above changed";
}

TEST_F(UneGrilleDePhotos, landsTheMovedPhotosWhereTheyWereDroppedThenClampsAShorterList)
{
    deplacerDansLaListe();
    grille->zone().placerLeHaut(1500);
    const double hautDeLaCible = *grille->suivi().hautDeLigne(id(150));
    ASSERT_TRUE(grille->deplacerPuisAtterrir({id(2)}, id(150), false));
    EXPECT_EQ(ensemble({2}), grille->atterries());
    const double avant = grille->zone().haut();
    horloge.avancer(0ms);
    const double hautDuDeplace = *grille->suivi().hautDeLigne(id(2));
    EXPECT_NEAR(avant + hautDuDeplace - hautDeLaCible, grille->zone().haut(), 1);
    horloge.avancer(800ms);
    EXPECT_TRUE(grille->atterries().isEmpty());

    // Photos removed at the end of a list scrolled to its end: back within the shorter content.
    grille->zone().placerLeHaut(1e9);
    ListeAffichee courte;
    courte.photos = liste.photos.mid(0, 40);
    courte.ids = liste.ids.mid(0, 40);
    modele->afficher(courte);
    horloge.avancer(100ms);
    EXPECT_LE(grille->zone().haut(), std::max(0.0, grille->suivi().hauteurTotale() - grille->viewport()->height()) + 1);
}

namespace {

// Records the parts of a widget that are painted.
struct PeinturesVues : QObject {
    QRegion peinte;
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            peinte += static_cast<QPaintEvent*>(evenement)->region();
        return false;
    }
};

} // namespace

// A change of many rows in a large list (a save of new photos) is taken in at once and painted on a
// later turn of the loop; the grid then paints it, and never stays held back. A small change paints
// at once.
TEST_F(UneGrilleDePhotos, paintsAChangeOfManyRowsInALargeListOnALaterTurnThenShowsIt)
{
    grille->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grille.get()));
    struct Cas {
        const char* nom;
        qsizetype enPlus;
        bool retenue;
    };
    const Cas cas[] = {
        {"one photo more in a short list", 1, false},
        {"many photos more, a large list", PhotoGridView::grandeListe, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ListeAffichee nouvelle = liste;
        for (qsizetype i = 0; i < c.enPlus; ++i) {
            auto p = std::make_shared<Photo>(
                QStringLiteral("N_%1.JPG").arg(i), QStringLiteral("/photos/N_%1.JPG").arg(i), QStringLiteral("jpg"));
            nouvelle.photos.prepend(p);
            nouvelle.ids.prepend(p->identifier());
        }
        PeinturesVues vues;
        grille->viewport()->installEventFilter(&vues);
        modele->afficher(nouvelle);
        liste = nouvelle;
        // The rows are taken in at once.
        EXPECT_EQ(grille->photos().size(), nouvelle.photos.size());
        EXPECT_EQ(grille->viewport()->updatesEnabled(), !c.retenue);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return grille->viewport()->updatesEnabled() && !vues.peinte.isEmpty(); }, 5000));
        // The new first photo's cell among what was painted.
        const QRect premiere = cadre(0).toAlignedRect().intersected(grille->viewport()->rect());
        EXPECT_FALSE(premiere.isEmpty());
        EXPECT_TRUE(vues.peinte.contains(premiere));
        grille->viewport()->removeEventFilter(&vues);
    }
}

// The pointer resting on a cell gets its tooltip: the file name, a line break, then the summary
// line; over the empty area, none.
TEST_F(UneGrilleDePhotos, showsTheFileNameAndSummaryOfTheCellUnderThePointer)
{
    liste.photos[1]->setCaptionFR(QStringLiteral("Quai à l'aube"));
    // The tooltip shown for a rest of the pointer there; none when the grid lets the event go.
    const auto bulle = [&](QPoint point) {
        QToolTip::hideText();
        QHelpEvent aide(QEvent::ToolTip, point, grille->viewport()->mapToGlobal(point));
        QApplication::sendEvent(grille->viewport(), &aide);
        return aide.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const struct {
        int photo;
        QString attendue;
    } cas[] = {
        {1, QStringLiteral("IMG_0001.JPG\nQuai à l'aube")},
        // The summary in the interface language the settings read.
        {2, QStringLiteral("IMG_0002.JPG\n") + PhotoCell::resume(*liste.photos[2])},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.photo);
        EXPECT_EQ(c.attendue, PhotoCell::infobulle(*liste.photos[c.photo]));
        EXPECT_EQ(c.attendue, bulle(centre(c.photo)));
    }
    // A name that would reorder its line is shown as a file name, as everywhere else.
    const QString piege = QStringLiteral("gpj.\u202Eexe.jpg");
    liste.photos[3]->setFileName(piege);
    const QString montree = bulle(centre(3));
    EXPECT_TRUE(montree.startsWith(nomDeFichierAffiche(piege) + u'\n')) << montree.toStdString();
    EXPECT_FALSE(montree.contains(QChar(0x202E)));
    // Below the last row of a short list: no cell, no tooltip.
    ListeAffichee courte;
    courte.photos = liste.photos.mid(0, 3);
    courte.ids = liste.ids.mid(0, 3);
    modele->afficher(courte);
    QCoreApplication::processEvents();
    EXPECT_EQ(QString(), bulle(QPoint(20, grille->viewport()->height() - 20)));
}

// After a reorder the moved photos' outline fades in, they are outlined until 0.8 s, then their
// outline fades out over 0.6 s, eased out, and is gone.
TEST_F(UneGrilleDePhotos, fadesTheOutlineOfTheLandedPhotosOverSixTenthsOfASecond)
{
    deplacerDansLaListe();
    ASSERT_TRUE(grille->deplacerPuisAtterrir({id(2)}, id(6), false));
    horloge.avancer(0ms);
    const QVariantAnimation* fondu = grille->fonduDesAtterries();
    ASSERT_NE(nullptr, fondu);
    EXPECT_EQ(QAbstractAnimation::Stopped, fondu->state());
    const QColor accent = Palette::couleur(CouleurDePalette::accent, grille.get());
    // The colour nearest the accent across the outline's left edge, halfway down the thumbnail.
    const auto bord = [&] {
        const QImage image = rendu(*grille->viewport());
        const QRectF c = cadre(2).adjusted(5, 5, -5, -5);
        const double legende = grille->avecLegendes() ? grille->suivi().legendeMesuree : 0;
        const int y = int(c.top() + (c.height() - legende) / 2 - grille->zone().haut());
        QColor plusProche;
        int ecart = 1000;
        for (int x = int(c.left()) - 6; x <= int(c.left()) - 1; ++x) {
            const QColor vue = couleurA(image, x, y);
            const int e = std::abs(vue.red() - accent.red()) + std::abs(vue.green() - accent.green())
                + std::abs(vue.blue() - accent.blue());
            if (e < ecart)
                ecart = e, plusProche = vue;
        }
        return plusProche;
    };
    const QVariantAnimation* arrivee = grille->arriveeDesAtterries();
    ASSERT_NE(nullptr, arrivee);
    EXPECT_EQ(QAbstractAnimation::Running, arrivee->state()) << "the outline fades in";
    EXPECT_EQ(PhotoGridView::dureeDeLArriveeMs, arrivee->duration());
    EXPECT_FALSE(memeCouleur(accent, bord(), 24)) << "the outline is not there at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrivee->state() == QAbstractAnimation::Stopped; }, 60000));
    EXPECT_TRUE(memeCouleur(accent, bord(), 24));

    horloge.avancer(800ms);
    EXPECT_TRUE(grille->atterries().isEmpty());
    EXPECT_EQ(ensemble({2}), grille->enFondu());
    EXPECT_EQ(QAbstractAnimation::Running, fondu->state());
    EXPECT_EQ(PhotoGridView::dureeDuFonduMs, fondu->duration());
    EXPECT_EQ(600, fondu->duration());
    EXPECT_EQ(QEasingCurve::OutQuad, fondu->easingCurve().type());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fondu->state() == QAbstractAnimation::Stopped; }, 60000));
    EXPECT_TRUE(grille->enFondu().isEmpty());
    EXPECT_FALSE(memeCouleur(accent, bord(), 40)) << "the outline is gone";
}

TEST_F(UneGrilleDePhotos, repaintsOnlyTheCellOfAnEditedPhoto)
{
    PeinturesVues peintures;
    grille->viewport()->installEventFilter(&peintures);
    QTest::qWait(20);
    peintures.peinte = {};
    QSignalSpy marquees(modele.get(), &QAbstractItemModel::dataChanged);

    liste.photos[1]->setCaptionEN(QStringLiteral("Quai à l'aube"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !marquees.isEmpty(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peintures.peinte.isEmpty(); }, 60000));
    QTest::qWait(20);

    const QRect cellule = cadre(1).translated(0, -grille->zone().haut()).toAlignedRect().adjusted(-3, -3, 3, 3);
    const QRect peinte = peintures.peinte.boundingRect();
    EXPECT_TRUE(cellule.contains(peinte))
        << "painted " << peinte.width() << " x " << peinte.height() << " at (" << peinte.x() << ", " << peinte.y()
        << ") for the edited cell of " << cellule.width() << " x " << cellule.height();

    // A new pixel size, announced by dimensionsGeneration, lays the rows out again.
    const double largeur = cadre(1).width();
    marquees.clear();
    liste.photos[1]->setPixelWidth(4 * liste.photos[1]->pixelHeight());
    ++dimensionsGeneration;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !marquees.isEmpty(); }, 60000));
    EXPECT_GT(cadre(1).width(), largeur);
}

TEST_F(UneGrilleDePhotos, takesTheRecordOfAPhotoReadAgain)
{
    auto relue
        = std::make_shared<Photo>(liste.photos[5]->fileName(), liste.photos[5]->filePath(), QStringLiteral("jpg"));
    relue->setIdentifier(id(5));
    relue->setPixelWidth(liste.photos[5]->pixelWidth());
    relue->setPixelHeight(liste.photos[5]->pixelHeight());
    ListeAffichee relues = liste;
    relues.photos[5] = relue;

    modele->afficher(relues);
    EXPECT_EQ(relue.get(), grille->photoDe(id(5)).get());
    EXPECT_EQ(relue.get(), grille->selectionDeLaGrille().photos().value(5).get());
    bool dansLesRangees = false;
    for (const auto& rangee : grille->suivi().lignes)
        dansLesRangees = dansLesRangees || rangee.photos.contains(relue);
    EXPECT_TRUE(dansLesRangees) << "the rows still hold the record read before";
    modele->afficher(liste);
    EXPECT_EQ(liste.photos[5].get(), grille->photoDe(id(5)).get());
}

TEST_F(UneGrilleDePhotos, showsItsEmptyStateOnlyWhenEmptyAndGiven)
{
    modele->afficher({});
    EXPECT_FALSE(grille->etatVideAffiche());
    grille->setEtatVide(
        EtatVide{QStringLiteral("photo.on.rectangle"), QStringLiteral("Aucune photo"), QStringLiteral("Importez")});
    EXPECT_TRUE(grille->etatVideAffiche());
    modele->afficher(liste);
    EXPECT_FALSE(grille->etatVideAffiche());
}

TEST(APhotoCell, choosesItsBadgesByTheWidthItHas)
{
    SousLInterface francais(LangueInterface::francais);
    Photo photo(QStringLiteral("a.jpg"), QStringLiteral("/a.jpg"), QStringLiteral("jpg"));
    const struct {
        PhotoStatus statut;
        double largeur;
        bool badge;
        bool compact;
    } cas[] = {
        {PhotoStatus::exportPartiel, 129, true, true},
        {PhotoStatus::exportPartiel, 130, true, false},
        {PhotoStatus::exporte, 129, true, true},
        {PhotoStatus::exporte, 130, true, true},
        {PhotoStatus::pret, 129, false, false},
        {PhotoStatus::pret, 130, false, false},
    };
    for (const auto& c : cas) {
        photo.setStatusRaw(rawValue(c.statut));
        const auto b = PhotoCell::badges(photo, c.largeur);
        EXPECT_EQ(c.badge, b.statut.has_value()) << rawValue(c.statut).toStdString() << " " << c.largeur;
        if (c.badge) {
            EXPECT_EQ(c.compact, b.compact) << rawValue(c.statut).toStdString() << " " << c.largeur;
        }
        EXPECT_LE(b.taille.width(), c.largeur);
    }
    photo.setStatusRaw(QStringLiteral("inconnu"));
    EXPECT_EQ(PhotoStatus::aTraiter, PhotoCell::badges(photo, 200).statut);
    photo.setFileIsMissing(true);
    EXPECT_TRUE(PhotoCell::badges(photo, 200).manquant);
    EXPECT_FALSE(PhotoCell::badges(photo, 200).format);
    EXPECT_FALSE(PhotoCell::badges(photo, 30).manquant) << "the last arrangement keeps the status alone";
    EXPECT_EQ(QStringLiteral("a.jpg, À traiter, Fichier introuvable"), PhotoCell::descriptionAccessible(photo));
}

TEST(APhotoCell, summarisesWithItsFallbacks)
{
    SousLInterface francais(LangueInterface::francais);
    Photo photo(QStringLiteral("a.jpg"), QStringLiteral("/a.jpg"), QStringLiteral("jpg"));
    EXPECT_EQ(QStringLiteral("Aucune métadonnée"), PhotoCell::resume(photo, {}));
    photo.setDateTaken(QDateTime(QDate(2021, 5, 5), QTime(10, 0)));
    photo.setDateIsUncertain(true);
    EXPECT_TRUE(PhotoCell::resume(photo, {}).endsWith(QStringLiteral(" (à vérifier)")))
        << PhotoCell::resume(photo, {}).toStdString();
    EXPECT_TRUE(PhotoCell::resume(photo, {}).contains(QStringLiteral("2021")));
    photo.setCity(QStringLiteral("Lyon"));
    EXPECT_EQ(QStringLiteral("Lyon"), PhotoCell::resume(photo, {}));
    photo.setCaptionEN(QStringLiteral("Sunset"));
    EXPECT_EQ(QStringLiteral("Sunset"), PhotoCell::resume(photo, {})) << "another language's caption first";
    photo.setCaptionFR(QStringLiteral("Été à Lyon"));
    EXPECT_EQ(QStringLiteral("Été à Lyon"), PhotoCell::resume(photo, {}));
    EXPECT_EQ(QStringLiteral("ÉTÉ À LYON"), PhotoCell::resume(photo, ReglesDeTexte{false, {}, true}));
    EXPECT_EQ(QStringLiteral("Ete a Lyon"), PhotoCell::resume(photo, ReglesDeTexte{true, {}, false}));
    {
        SousLInterface anglais(LangueInterface::anglais);
        EXPECT_EQ(QStringLiteral("Sunset"), PhotoCell::resume(photo, {}));
        Photo vide(QStringLiteral("b.jpg"), QStringLiteral("/b.jpg"), QStringLiteral("jpg"));
        EXPECT_EQ(QStringLiteral("No metadata"), PhotoCell::resume(vide, {}));
    }
}

TEST(AGridBar, countsInEachLanguage)
{
    using C = BarreDeLaGrille::Contenu;
    const struct {
        LangueInterface langue;
        C contenu;
        bool etroite;
        const char* texte;
    } cas[] = {
        {LangueInterface::francais, {120, 0, 0, {}, 160}, false, "120 photos"},
        {LangueInterface::francais, {1, 0, 0, {}, 160}, false, "1 photo"},
        {LangueInterface::francais, {0, 0, 0, {}, 160}, false, "0 photo"},
        {LangueInterface::francais, {120, 3, 3, 17, 160}, false, "3 sélectionnés sur 120 (17)"},
        {LangueInterface::francais, {120, 3, 3, 17, 160}, true, "3 sur 120 (17)"},
        {LangueInterface::francais, {120, 1, 1, 5, 160}, false, "1 sélectionné sur 120 (5)"},
        {LangueInterface::francais, {120, 0, 4, {}, 160}, false, "120 photos"},
        {LangueInterface::anglais, {0, 0, 0, {}, 160}, false, "0 photos"},
        {LangueInterface::anglais, {120, 3, 3, 17, 160}, false, "3 selected of 120 (17)"},
        {LangueInterface::allemand, {0, 0, 0, {}, 160}, false, "0 Fotos"},
        {LangueInterface::allemand, {120, 1, 1, 5, 160}, true, "1 von 120 (5)"},
        {LangueInterface::chinois, {120, 3, 3, 17, 160}, false, "已选 3 / 120（17）"},
        {LangueInterface::chinois, {120, 0, 0, {}, 160}, false, "120 张照片"},
        // While the library's list is read: no count of the empty list.
        {LangueInterface::francais, {0, 0, 0, {}, 160, true}, false, "Chargement des photos…"},
        {LangueInterface::francais, {0, 0, 0, {}, 160, true}, true, "Chargement des photos…"},
        {LangueInterface::anglais, {0, 0, 0, {}, 160, true}, false, "Loading photos…"},
        {LangueInterface::allemand, {0, 0, 0, {}, 160, true}, false, "Fotos werden geladen …"},
        {LangueInterface::espagnol, {0, 0, 0, {}, 160, true}, false, "Cargando las fotos…"},
        {LangueInterface::chinois, {0, 0, 0, {}, 160, true}, false, "正在加载照片…"},
    };
    for (const auto& c : cas) {
        SousLInterface langue(c.langue);
        EXPECT_EQ(QString::fromUtf8(c.texte), BarreDeLaGrille::texteDuCompte(c.contenu, c.etroite));
    }
}

// The bar finds the row of a few selected photos in a list just taken without indexing every row
// at once (at 100,000 photos, milliseconds of the save that brought the list).
TEST_F(UneGrilleDePhotos, findsTheSelectedRowsForTheBarWithoutIndexingEveryRow)
{
    struct Cas {
        const char* nom;
        QList<qsizetype> selectionnees; // rows of the list before
        std::optional<int> position;    // in the bar, over the list without its first photo
        int affichees;
    };
    const Cas cas[] = {
        {"one photo", {16}, 16, 1},
        {"a few photos, the first one gone", {0, 40, 20}, 20, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        modele->afficher(liste);
        QSet<QUuid> selection;
        for (const qsizetype ligne : c.selectionnees)
            selection.insert(liste.ids[ligne]);
        grille->setSelection(selection);
        // The photos less the first one, as a save that takes it away gives them.
        ListeAffichee sansLaPremiere = liste;
        sansLaPremiere.photos.removeFirst();
        sansLaPremiere.ids.removeFirst();
        modele->afficher(sansLaPremiere);
        EXPECT_EQ(c.position, grille->barre().contenu().position);
        EXPECT_EQ(c.affichees, grille->barre().contenu().selectionneesAffichees);
        EXPECT_FALSE(grille->toutesLesLignesIndexees()) << "the bar indexed every row to find a few";
        // Its look-ups then index the rows and find the same photos.
        const qsizetype derniere = c.selectionnees.last();
        EXPECT_EQ(liste.photos[derniere], grille->photoDe(liste.ids[derniere]));
        EXPECT_TRUE(grille->toutesLesLignesIndexees());
    }
}

TEST_F(UneGrilleDePhotos, offersSelectAllAndNoneAsTheBarAllows)
{
    SousLInterface francais(LangueInterface::francais);
    auto& barre = grille->barre();
    EXPECT_FALSE(barre.etroite());
    EXPECT_EQ(QStringLiteral("300 photos"), barre.compte()->text());
    EXPECT_TRUE(barre.boutonToutSelectionner()->isEnabled());
    EXPECT_TRUE(barre.boutonToutDeselectionner()->isHidden());
    // Only hidden photos selected: the count falls back, "Tout désélectionner" still shows.
    grille->setSelection({QUuid::createUuid()});
    EXPECT_EQ(QStringLiteral("300 photos"), barre.compte()->text());
    EXPECT_FALSE(barre.boutonToutDeselectionner()->isHidden());
    EXPECT_TRUE(barre.boutonToutSelectionner()->isEnabled()) << "hidden photos do not count as shown ones";
    barre.boutonToutSelectionner()->click();
    EXPECT_EQ(300, rendue.size());
    EXPECT_FALSE(barre.boutonToutSelectionner()->isEnabled());
    EXPECT_EQ(QStringLiteral("300 sélectionnés sur 300 (1)"), barre.compte()->text());
    // Every shown photo selected, and a hidden one too: nothing is left to select.
    grille->setSelection(rendue + QSet<QUuid>{QUuid::createUuid()});
    EXPECT_FALSE(barre.boutonToutSelectionner()->isEnabled());
    barre.boutonToutDeselectionner()->click();
    EXPECT_TRUE(rendue.isEmpty());
    clic(16);
    EXPECT_EQ(QStringLiteral("1 sélectionné sur 300 (17)"), barre.compte()->text());
    grille->resize(560, 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(barre.etroite());
    EXPECT_TRUE(barre.boutonToutSelectionner()->isHidden());
    EXPECT_EQ(QStringLiteral("1 sur 300 (17)"), barre.compte()->text());
    EXPECT_EQ(80, barre.curseur()->width());
    modele->afficher({});
    grille->setSelection({});
    EXPECT_FALSE(barre.boutonToutSelectionner()->isEnabled());
}

// A new order of the same photos leaves the bar's contents as they are: nothing in it asks its
// window to lay out again (a window of many widgets takes milliseconds to lay out).
TEST_F(UneGrilleDePhotos, asksNoLayoutOfItsWindowForANewOrderOfItsPhotos)
{
    struct Demandes : QObject {
        int nombre = 0;
        bool eventFilter(QObject*, QEvent* evenement) override
        {
            nombre += evenement->type() == QEvent::LayoutRequest;
            return false;
        }
    } demandes;
    ListeAffichee inverse;
    for (qsizetype i = liste.photos.size() - 1; i >= 0; --i) {
        inverse.photos.append(liste.photos[i]);
        inverse.ids.append(liste.ids[i]);
    }
    // Every event of a change handled, those it posts included.
    const auto tourner = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    modele->afficher(inverse);
    tourner();
    grille->installEventFilter(&demandes);
    for (const ListeAffichee* ordre : {&liste, &inverse}) {
        modele->afficher(*ordre);
        tourner();
        EXPECT_EQ(modele->liste().ids.first(), ordre->ids.first());
    }
    EXPECT_EQ(demandes.nombre, 0);
}

TEST_F(UneGrilleDePhotos, paintsSelectedCellsInTheAccentInBothAppearances)
{
    grille->setSelection(ensemble({0, 1}));
    for (const auto apparence : {Apparence::claire, Apparence::sombre}) {
        AvecApparence a(apparence);
        for (const double zoom : {100.0, 160.0}) {
            grille->setThumbnailSize(zoom);
            const QImage image = rendu(*grille);
            const QRectF c = cadre(0);
            const QPoint bord
                = grille->viewport()->mapTo(grille.get(), QPointF(c.left() + 2, c.center().y()).toPoint());
            const QColor fond = Palette::couleur(CouleurDePalette::surface, apparence);
            const QColor attendue = zoom < 115
                ? Palette::couleur(CouleurDePalette::accent, apparence)
                : melange(Palette::couleur(CouleurDePalette::accentDoux, apparence), fond);
            EXPECT_TRUE(memeCouleur(attendue, couleurA(image, bord), 3)) << zoom;
            // An unselected cell's margin shows the grid's background.
            const QRectF d = cadre(2);
            const QPoint libre
                = grille->viewport()->mapTo(grille.get(), QPointF(d.left() + 2, d.center().y()).toPoint());
            EXPECT_TRUE(memeCouleur(fond, couleurA(image, libre), 3)) << zoom;
        }
    }
    grille->setThumbnailSize(160);
    grille->resize(900, 600);
    enregistrerInstantanes(*grille, QStringLiteral("PhotoGridView"));
    grille->resize(560, 400);
    enregistrerInstantanes(*grille, QStringLiteral("PhotoGridView-etroite"));
}

TEST_F(UneGrilleDePhotos, tellsAccessibilityOneImagePerShownCell)
{
    SousLInterface francais(LangueInterface::francais);
    grille->setSelection(ensemble({1}));
    auto* liste = QAccessible::queryAccessibleInterface(grille->viewport());
    ASSERT_TRUE(liste);
    const auto visibles = grille->suivi().cadres(*grille->zone().zoneVisible());
    ASSERT_EQ(visibles.size(), liste->childCount());
    auto* premiere = liste->child(0);
    ASSERT_TRUE(premiere);
    EXPECT_EQ(QStringLiteral("IMG_0000.JPG, À traiter"), premiere->text(QAccessible::Name));
    EXPECT_EQ(QStringLiteral("Aucune métadonnée"), premiere->text(QAccessible::Value));
    EXPECT_EQ(QAccessible::Graphic, premiere->role());
    EXPECT_FALSE(premiere->state().selected);
    EXPECT_TRUE(liste->child(1)->state().selected);
    EXPECT_EQ(1, liste->indexOfChild(liste->child(1)));
}

TEST_F(UneGrilleDePhotos, findsItsRowsThroughTheLibraryListOfEachShownList)
{
    // Library lists: the photos by name; the same photos in the reverse order (another list); the
    // photos by name then the record of photo 5 read again (its identifier at two positions).
    const QList<std::shared_ptr<Photo>> parNom = liste.photos;
    const QList<std::shared_ptr<Photo>> inverse(parNom.crbegin(), parNom.crend());
    auto relue = std::make_shared<Photo>(parNom[5]->fileName(), parNom[5]->filePath(), QStringLiteral("jpg"));
    relue->setIdentifier(parNom[5]->identifier());
    QList<std::shared_ptr<Photo>> avecUneRelue = parNom;
    avecUneRelue.append(relue);
    struct Cas {
        const char* nom;
        const QList<std::shared_ptr<Photo>>* bibliotheque;
        QList<qsizetype> positions;
        bool parPositions;
    };
    QList<qsizetype> laRelueEtDAutres = positionsDe(10, 60, 2);
    laRelueEtDAutres.prepend(300);
    const Cas cas[] = {
        {"one photo in two", &parNom, positionsDe(0, 300, 2), true},
        {"one in three, over the same list", &parNom, positionsDe(0, 300, 3), true},
        {"another library list, its last photos first", &inverse, positionsDe(0, 200, 1), true},
        {"the list with a record read again, its first photos", &avecUneRelue, positionsDe(0, 100, 1), true},
        {"the record read again among others", &avecUneRelue, laRelueEtDAutres, false},
        {"the list by name again", &parNom, positionsDe(1, 300, 5), true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const ListeAffichee montree = listeAuxPositions(*c.bibliotheque, c.positions);
        modele->afficher(montree);
        for (qsizetype ligne = 0; ligne < montree.photos.size(); ++ligne)
            ASSERT_EQ(montree.photos[ligne], grille->photoDe(montree.ids[ligne])) << "row " << ligne;
        for (const auto& p : std::as_const(montree.bibliotheque)) {
            if (!montree.ids.contains(p->identifier())) {
                ASSERT_EQ(nullptr, grille->photoDe(p->identifier())) << qPrintable(p->fileName());
            }
        }
        EXPECT_EQ(c.parPositions, grille->lignesParPositions());
    }
}

// A large list has its index built a slice per turn; a look-up before the slices builds it at once.
// Either way every question gets the same answer, whatever the order of the shown photos in the
// library's list (its last positions met first, one photo in three, a record read again).
TEST_F(UneGrilleDePhotos, answersTheSameFromAnIndexBuiltInSlicesOrAtOnce)
{
    constexpr qsizetype n = 6'000;
    QList<std::shared_ptr<Photo>> parNom;
    for (qsizetype i = 0; i < n; ++i) {
        const QString nom = QStringLiteral("G_%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
        auto p = std::make_shared<Photo>(nom, QStringLiteral("/grande/") + nom, QStringLiteral("jpg"));
        p->setIdentifier(QUuid::createUuid());
        p->setPixelWidth(i % 7 == 3 ? 2000 : 3000);
        p->setPixelHeight(i % 7 == 3 ? 3000 : 2000);
        parNom.append(p);
    }
    QList<std::shared_ptr<Photo>> avecUneRelue = parNom;
    auto relue = std::make_shared<Photo>(parNom[7]->fileName(), parNom[7]->filePath(), QStringLiteral("jpg"));
    relue->setIdentifier(parNom[7]->identifier());
    avecUneRelue.append(relue);
    // The record read again, not the one it was read from.
    QList<qsizetype> laRelueDAbord = positionsDe(0, n, 1);
    laRelueDAbord.removeAt(7);
    laRelueDAbord.prepend(n);
    struct Cas {
        const char* nom;
        const QList<std::shared_ptr<Photo>>* bibliotheque;
        QList<qsizetype> positions;
        bool parPositions;
    };
    const Cas cas[] = {
        {"the library's order", &parNom, positionsDe(0, n, 1), true},
        {"its last positions first", &parNom, positionsDe(n - 1, -1, -1), true},
        {"one photo in three, from the middle on, then the start", &parNom,
            positionsDe(n / 2, n, 3) + positionsDe(1, n / 2, 3), true},
        {"a record read again, its position last in the library and first shown", &avecUneRelue, laRelueDAbord, true},
    };
    for (const Cas& c : cas) {
        const ListeAffichee montree = listeAuxPositions(*c.bibliotheque, c.positions);
        // Photos chosen along the list, and one not shown.
        const QList<qsizetype> choisies = {montree.ids.size() - 1, montree.ids.size() / 2, 1};
        QSet<QUuid> selection;
        for (const qsizetype ligne : choisies)
            selection.insert(montree.ids[ligne]);
        const std::shared_ptr<Photo> cachee = c.positions.contains(0) ? nullptr : parNom[0];
        for (const bool enTranches : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (enTranches ? ", built in slices" : ", built at once"));
            modele->afficher(ListeAffichee{});
            modele->afficher(montree);
            grille->setSelection(selection);
            if (enTranches) {
                EXPECT_FALSE(grille->toutesLesLignesIndexees()) << "the list was indexed at once";
                horloge.avancer(0ms);
                EXPECT_TRUE(grille->toutesLesLignesIndexees());
            }
            EXPECT_EQ(c.parPositions, grille->lignesParPositions());
            for (qsizetype ligne = 0; ligne < montree.photos.size(); ++ligne)
                ASSERT_EQ(montree.photos[ligne], grille->photoDe(montree.ids[ligne])) << "row " << ligne;
            if (cachee) {
                EXPECT_EQ(nullptr, grille->photoDe(cachee->identifier()));
            }
            EXPECT_EQ(std::optional<int>(2), grille->barre().contenu().position);
            EXPECT_EQ(int(choisies.size()), grille->barre().contenu().selectionneesAffichees);
        }
    }
    modele->afficher(liste);
}

// A scroll by the wheel moves the pixels already painted and paints the rows it uncovers, not every
// visible cell; what shows is then what a whole paint gives, at the screen's own scale. A scroll of
// more than a screen, or one while the grid shows the keyboard's focus ring, paints it all.
TEST_F(UneGrilleDePhotos, movesWhatItPaintedOnAScrollAndPaintsOnlyWhatItUncovers)
{
    grille->show();
    grille->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grille.get()));
    QWidget* vue = grille->viewport();
    struct Cas {
        const char* nom;
        int crans; // wheel notches, downwards positive
        bool focus;
        bool toutPeint;
    };
    const Cas cas[] = {
        {"a notch down", 1, false, false},
        {"two notches down", 2, false, false},
        {"a notch up", -1, false, false},
        {"a notch down with the focus ring", 1, true, true},
        {"more notches than the screen is high", 12, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        grille->zone().placerLeHaut(900);
        if (c.focus) {
            // Tab round the grid's stops back to the cells, as the keyboard comes to them.
            vue->setFocus(Qt::OtherFocusReason);
            for (int i = 0; i < 10 && (i == 0 || !vue->hasFocus()); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(vue->hasFocus());
        } else {
            vue->clearFocus();
        }
        QCoreApplication::processEvents();
        const double avant = grille->zone().haut();
        PeinturesVues vues;
        vue->installEventFilter(&vues);
        const QPointF point(vue->width() / 2.0, vue->height() / 2.0);
        QWheelEvent molette(point, vue->mapToGlobal(point), QPoint(), QPoint(0, -120 * c.crans), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vue, &molette);
        ASSERT_NE(avant, grille->zone().haut());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vues.peinte.isEmpty(); }, 5000));
        QCoreApplication::processEvents();
        vue->removeEventFilter(&vues);
        const QRect tout = vue->rect();
        EXPECT_EQ(c.toutPeint, vues.peinte.contains(tout.center())) << "the middle of the viewport painted again";
        EXPECT_EQ(c.toutPeint || c.focus, vues.peinte.contains(QPoint(0, tout.center().y())))
            << "the left edge painted again";
        if (!c.toutPeint) {
            // The uncovered rows, at the top or the bottom.
            const int decalage = int(grille->zone().haut() - avant);
            const QRect decouvertes = decalage > 0 ? QRect(0, tout.bottom() - decalage + 1, tout.width(), decalage)
                                                   : QRect(0, 0, tout.width(), -decalage);
            EXPECT_TRUE(vues.peinte.contains(decouvertes));
        }
        // What shows is what a whole paint of the grid gives.
        // The window's backing store, in device pixels (a grab of the screen of the offscreen
        // platform gives only its logical size at another scale).
        QBackingStore* magasin = grille->backingStore();
        ASSERT_NE(magasin, nullptr);
        const auto* pixels = dynamic_cast<const QImage*>(magasin->paintDevice());
        ASSERT_NE(pixels, nullptr);
        const QImage montree = pixels->convertToFormat(QImage::Format_RGB32);
        // At the screen's own scale, as the window shows it.
        const qreal echelle = grille->devicePixelRatioF();
        QImage entiere((QSizeF(grille->size()) * echelle).toSize(), QImage::Format_RGB32);
        entiere.setDevicePixelRatio(echelle);
        grille->render(&entiere);
        ASSERT_EQ(entiere.size(), montree.size());
        // Anti-aliased edges cut by the clip of each paint may differ by a level or two, no more.
        int differents = 0;
        for (int y = 0; y < entiere.height(); ++y)
            for (int x = 0; x < entiere.width(); ++x) {
                const QRgb a = montree.pixel(x, y);
                const QRgb b = entiere.pixel(x, y);
                differents += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))})
                    > 2;
            }
        EXPECT_EQ(0, differents) << "pixels shown differ from a whole paint";
    }
}

// A filter's rows come after its choice: they are shown at once where that filter was left (at the
// top the first time), painted there once, not at the top first, then again where it was left.
TEST_F(UneGrilleDePhotos, showsTheRowsOfAFilterWhereItWasLeftAsTheyCome)
{
    grille->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grille.get()));
    auto& centre = NotificationsPictavo::centre();
    const auto ancreDeA = ancreDeLaRubriqueA();
    ASSERT_TRUE(ancreDeA && ancreDeA->photo);
    ListeAffichee uneSurDeux;
    for (qsizetype i = 1; i < liste.ids.size(); i += 2) {
        uneSurDeux.photos.append(liste.photos[i]);
        uneSurDeux.ids.append(liste.ids[i]);
    }
    struct Cas {
        const char* nom;
        QString rubrique;
        const ListeAffichee* lignes;
        bool aLAncre; // else at the top
    };
    const Cas cas[] = {
        {"a filter shown for the first time", QStringLiteral("B"), &uneSurDeux, false},
        {"the filter left before", QStringLiteral("A"), &liste, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QCoreApplication::processEvents();
        Q_EMIT centre.pictavoAvantChangementDeRubrique();
        grille->setRubrique(c.rubrique);
        modele->afficher(*c.lignes);
        const auto place = [&] {
            return c.aLAncre ? *grille->suivi().hautDeLigne(*ancreDeA->photo) - grille->zone().haut()
                             : grille->zone().haut();
        };
        EXPECT_NEAR(c.aLAncre ? ancreDeA->decalage : 0, place(), 1) << "as the rows came";
        QCoreApplication::processEvents();
        // The settling restores find it where it should be: nothing moves nor is painted again.
        PeinturesVues vues;
        grille->viewport()->installEventFilter(&vues);
        horloge.avancer(300ms);
        QCoreApplication::processEvents();
        grille->viewport()->removeEventFilter(&vues);
        EXPECT_NEAR(c.aLAncre ? ancreDeA->decalage : 0, place(), 1);
        EXPECT_TRUE(vues.peinte.isEmpty()) << "painted again after the rows came";
    }
}

// Once a filter's rows have settled, another list (a save that adds a photo) leaves the scroll
// where the user put it, whether or not the filter's choice brought other rows.
TEST_F(UneGrilleDePhotos, leavesTheScrollWhereTheUserPutItWhenAListComesAfterTheFilterSettled)
{
    const auto ancreDeA = ancreDeLaRubriqueA();
    ASSERT_TRUE(ancreDeA);
    for (const bool autresLignes : {false, true}) {
        SCOPED_TRACE(autresLignes ? "the filter brought other rows" : "the filter kept the rows");
        Q_EMIT NotificationsPictavo::centre().pictavoAvantChangementDeRubrique();
        grille->setRubrique(autresLignes ? QStringLiteral("C") : QStringLiteral("B"));
        if (autresLignes) {
            liste.photos.removeLast();
            liste.ids.removeLast();
            modele->afficher(liste);
        }
        horloge.avancer(300ms);
        grille->zone().placerLeHaut(1200);
        auto nouvelle = std::make_shared<Photo>(
            QStringLiteral("NOUVELLE.JPG"), QStringLiteral("/photos/NOUVELLE.JPG"), QStringLiteral("jpg"));
        liste.photos.append(nouvelle);
        liste.ids.append(nouvelle->identifier());
        modele->afficher(liste);
        EXPECT_EQ(1200, grille->zone().haut());
    }
}
