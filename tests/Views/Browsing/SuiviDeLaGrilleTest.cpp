// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "Views/Browsing/DefilementDeLaGrille.h"

#include "Models/Records/Photo.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::shared_ptr<Photo> photoDAspect(double aspect)
{
    auto photo
        = std::make_shared<Photo>(QStringLiteral("IMG.jpg"), QStringLiteral("/photos/IMG.jpg"), QStringLiteral("jpg"));
    photo->setPixelWidth(qint64(aspect * 1000));
    photo->setPixelHeight(1000);
    return photo;
}

JustifiedRows::Row ligne(double hauteur, const QList<double>& aspects)
{
    JustifiedRows::Row row;
    for (const double aspect : aspects)
        row.photos.push_back(photoDAspect(aspect));
    row.height = hauteur;
    return row;
}

// The grid's viewport in a window: `vue` high, at (0, 50) of the window, showing the content from
// `haut` down; scrolling is held within the tracker's content.
struct DefilementFactice final : DefilementDeLaGrille {
    const SuiviDeLaGrille* suivi = nullptr;
    QWidget fenetreFactice;
    double haut = 0;
    double vue = 400;
    QPointF sourisFactice;
    static constexpr QPointF origine{0, 50};

    std::optional<QRectF> zoneVisible() const override { return QRectF(0, haut, 800, vue); }
    double placerLeHaut(double h) override
    {
        haut = std::clamp(h, 0.0, std::max(suivi->hauteurTotale() - vue, 0.0));
        return haut;
    }
    const QWidget* fenetre() const override { return &fenetreFactice; }
    QPointF versLeContenu(const QPointF& p) const override { return p - origine + QPointF(0, haut); }
    QPointF versLaFenetre(const QPointF& p) const override { return p + origine - QPointF(0, haut); }
    QPointF souris() const override { return sourisFactice; }
};

struct ASuiviDeLaGrille : ::testing::Test {
    SuiviDeLaGrille suivi;
    DefilementFactice defilement;

    ASuiviDeLaGrille()
    {
        suivi.avecLegendes = false;
        defilement.suivi = &suivi;
        suivi.accrocher(&defilement);
    }
    QUuid photo(int ligne, int rang) const { return suivi.lignes[ligne].photos[rang]->identifier(); }
    // Ten rows of 100 (cells 110 high), row i at 14 + 120 i: 14 + 10 × 110 + 9 × 10 + 14 = 1218 high.
    void dixLignes()
    {
        for (int i = 0; i < 10; ++i)
            suivi.lignes.push_back(ligne(100, {1.5, 1.5}));
    }
};

TEST_F(ASuiviDeLaGrille, placesCellsFromTheRowsAndMargins)
{
    suivi.lignes = {ligne(160, {1.5, 1.5}), ligne(100, {1})};

    const auto cadres = suivi.cadres();
    ASSERT_EQ(3, cadres.size());
    EXPECT_EQ(QRectF(14, 14, 250, 170), cadres[0].rectangle);
    EXPECT_EQ(274, cadres[1].rectangle.x());
    EXPECT_EQ(QRectF(14, 194, 110, 110), cadres[2].rectangle);
    EXPECT_EQ(194, suivi.hautDeLigne(photo(1, 0)));
    EXPECT_FALSE(suivi.hautDeLigne(QUuid::createUuid()));
    // A query keeps the cells it meets, and stops below it.
    EXPECT_EQ(QList<QUuid>{photo(0, 1)}, suivi.photosDans(QRectF(300, 20, 10, 10)));
    EXPECT_EQ(QList<QUuid>{photo(1, 0)}, suivi.photosDans(QRectF(20, 200, 10, 10)));
}

TEST_F(ASuiviDeLaGrille, measuresTheContentHeight)
{
    const struct {
        const char* nom;
        QList<JustifiedRows::Row> lignes;
        bool legendes;
        double attendue;
    } cas[] = {
        {"empty", {}, true, 0},
        {"oneRowWithoutCaptions", {ligne(100, {1.5})}, false, 138},
        {"oneRowWithCaptions", {ligne(100, {1.5})}, true, 172},
        {"twoRowsWithoutCaptions", {ligne(100, {1.5}), ligne(50, {1})}, false, 14 + 110 + 10 + 60 + 14},
    };
    for (const auto& c : cas) {
        suivi.lignes = c.lignes;
        suivi.avecLegendes = c.legendes;
        EXPECT_EQ(c.attendue, suivi.hauteurTotale()) << c.nom;
    }
    // A cell measured 144 high around a thumbnail of 100: 10 of it is the cell's inner margin.
    suivi.mesurerLaLegende(144, 100);
    EXPECT_EQ(34, suivi.legendeMesuree);
}

TEST_F(ASuiviDeLaGrille, findsTheVerticalNeighbourWhoseCentreIsClosest)
{
    // Row 0: a wide photo (14..424, centre 219), then one beside it; row 1: centres 69, 189, 309;
    // row 2: one cell whose centre (129) is as far from 69 as from 189.
    suivi.lignes = {ligne(100, {4, 1}), ligne(100, {1, 1, 1}), ligne(100, {2.2})};

    const struct {
        const char* nom;
        QUuid depuis;
        bool versLeBas;
        std::optional<QUuid> attendu;
    } cas[] = {
        {"underTheWidePhoto", photo(0, 0), true, photo(1, 1)},
        {"aboveTheMiddleOne", photo(1, 1), false, photo(0, 0)},
        {"tieGoesLeftmost", photo(2, 0), false, photo(1, 0)},
        {"belowTheLastRow", photo(2, 0), true, std::nullopt},
        {"aboveTheFirstRow", photo(0, 1), false, std::nullopt},
        {"unknownPhoto", QUuid::createUuid(), true, std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.attendu, suivi.voisinVertical(c.depuis, c.versLeBas)) << c.nom;
}

TEST_F(ASuiviDeLaGrille, findsThePhotoUnderAPointOfTheWindowButNotInAGap)
{
    suivi.lignes = {ligne(160, {1.5, 1.5})};
    defilement.haut = 0;
    const QWidget autre;

    // Content (100, 50) is window (100, 100).
    const auto trouvee = suivi.vignetteSous(&defilement.fenetreFactice, QPointF(100, 100));
    ASSERT_TRUE(trouvee);
    EXPECT_EQ(photo(0, 0), trouvee->photo);
    EXPECT_EQ(QRectF(19, 69, 240, 160), trouvee->vignette);

    EXPECT_FALSE(suivi.vignetteSous(&defilement.fenetreFactice, QPointF(269, 100))) << "the gap between cells";
    EXPECT_FALSE(suivi.vignetteSous(&defilement.fenetreFactice, QPointF(100, 10))) << "above the viewport";
    EXPECT_FALSE(suivi.vignetteSous(&autre, QPointF(100, 100))) << "another window";
    suivi.accrocher(nullptr);
    EXPECT_FALSE(suivi.vignetteSous(&defilement.fenetreFactice, QPointF(100, 100))) << "the grid went";
}

TEST_F(ASuiviDeLaGrille, revealsAPhotoAndClampsToTheEnd)
{
    dixLignes();
    // Row 5 spans 614..724: below a view of 0..400, its bottom comes 10 above the bottom edge.
    suivi.montrer(photo(5, 1));
    EXPECT_EQ(334, defilement.haut);
    // Row 1 spans 134..244: above the view, it comes to the top with a gap of 10.
    suivi.montrer(photo(1, 0));
    EXPECT_EQ(124, defilement.haut);
    // A cell taller than the view (854..1364) comes up only until its top is 10 below the top.
    suivi.lignes[7].height = 500;
    suivi.montrer(photo(7, 0));
    EXPECT_EQ(844, defilement.haut);

    // The content shrank under a position beyond its end.
    defilement.haut = 800;
    suivi.lignes.resize(5); // 14 + 5 × 110 + 4 × 10 + 14 = 618
    suivi.borner();
    EXPECT_EQ(218, defilement.haut);
}

TEST_F(ASuiviDeLaGrille, restoresAnchorsByTheirPhotoElseTheirHeight)
{
    dixLignes();
    defilement.haut = 250;
    const auto ancre = suivi.ancreCourante();
    ASSERT_TRUE(ancre);
    // Row 1 ends at 244, row 2 spans 254..364: the first cell whose bottom is below the top.
    EXPECT_EQ(photo(2, 0), ancre->photo);
    EXPECT_EQ(4, ancre->decalage);
    EXPECT_EQ(250, ancre->hauteur);

    const struct {
        const char* nom;
        std::optional<SuiviDeLaGrille::Ancre> ancre;
        double attendu;
    } cas[] = {
        // As if row 2 had left: row 3 (at 374) takes its place at 4 below the top.
        {"samePhotoAfterTheRowsAboveChanged", SuiviDeLaGrille::Ancre{photo(3, 0), 4, 250}, 370},
        {"photoGoneFallsBackToTheHeight", SuiviDeLaGrille::Ancre{QUuid::createUuid(), 4, 250}, 250},
        {"noPhotoTakesTheHeight", SuiviDeLaGrille::Ancre{std::nullopt, 0, 500}, 500},
        {"noAnchorGoesToTheTop", std::nullopt, 0},
        {"beyondTheEndIsClampedToIt", SuiviDeLaGrille::Ancre{std::nullopt, 0, 5000}, 818},
    };
    for (const auto& c : cas) {
        defilement.haut = 100;
        suivi.restaurer(c.ancre);
        EXPECT_EQ(c.attendu, defilement.haut) << c.nom;
    }
}

TEST_F(ASuiviDeLaGrille, autoScrollsByHalfTheDepthIntoTheEdgeZoneAtMostThirty)
{
    dixLignes();
    // The pointer's distance from the viewport's top edge (the view is 400 high).
    const struct {
        const char* nom;
        double depuisLeHaut;
        double attendu;
    } cas[] = {
        {"topDepth0", 40, 0},
        {"topDepth10", 30, -5},
        {"topDepth40", 0, -20},
        {"aboveTheView", -100, -30},
        {"middle", 200, 0},
        {"bottomDepth0", 360, 0},
        {"bottomDepth10", 370, 5},
        {"bottomDepth40", 400, 20},
        {"belowTheView", 500, 30},
    };
    for (const auto& c : cas) {
        defilement.haut = 500;
        QList<double> rappels;
        suivi.demarrerDefilementAuto([&](double d) { rappels.push_back(d); });
        suivi.pointeur = DefilementFactice::origine + QPointF(100, c.depuisLeHaut);
        suivi.tic();
        EXPECT_EQ(500 + c.attendu, defilement.haut) << c.nom;
        EXPECT_EQ(c.attendu == 0 ? QList<double>{} : QList<double>{c.attendu}, rappels) << c.nom;
        suivi.arreterDefilementAuto();
        EXPECT_FALSE(suivi.pointeur) << c.nom;
    }
}

TEST_F(ASuiviDeLaGrille, keepsTheFirstAutoScrollAndTicksOnItsTimer)
{
    dixLignes();
    defilement.haut = 500;
    defilement.sourisFactice = DefilementFactice::origine + QPointF(100, 0);
    int premier = 0;
    int second = 0;
    suivi.demarrerDefilementAuto([&](double) { ++premier; });
    suivi.demarrerDefilementAuto([&](double) { ++second; });

    // Without a pointer from the rubber band, the mouse is asked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return premier >= 2; }, 60000));
    EXPECT_EQ(0, second);
    suivi.arreterDefilementAuto();
    EXPECT_FALSE(suivi.defileAutomatiquement());
    const int apres = premier;
    QTest::qWait(3 * SuiviDeLaGrille::intervalleMs);
    EXPECT_EQ(apres, premier);
}

} // namespace
