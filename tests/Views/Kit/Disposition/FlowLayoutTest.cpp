// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Disposition/FlowLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Row = FlowLayout::Row;

// One wrapping case: child sizes and an available width go in, the rows and their total height
// come out. The spacing of 6 is not stored here; it is fixed in the test, and the expected heights
// count it between rows.
struct CasDeRangees {
    const char* nom;
    QList<QSize> tailles;
    int largeur;
    // Each row is written as the indices of its children, then its height, which is that of its
    // tallest child.
    QList<Row> attendues;
    int hauteur;
};

class TheFlowRows : public testing::TestWithParam<CasDeRangees> {};

// A child of a fixed ideal size.
class Bloc final : public QWidget {
public:
    Bloc(QSize taille, QWidget* parent) : QWidget(parent), taille(taille) {}
    [[nodiscard]] QSize sizeHint() const override { return taille; }

private:
    QSize taille;
};

} // namespace

TEST_P(TheFlowRows, breakOnlyWhenTheNextChildWouldRunPastTheWidth)
{
    const CasDeRangees& cas = GetParam();
    const QList<Row> rangees = FlowLayout::rangees(cas.tailles, cas.largeur, 6);
    EXPECT_EQ(cas.attendues, rangees);
    // The height is computed from the rows just found, so a wrong split shows up here too.
    EXPECT_EQ(cas.hauteur, FlowLayout::hauteur(rangees, 6));
}

// Three children of 100 need 100 + 6 + 100 + 6 + 100 = 312: an exact fit stays on one row, while
// 306 pushes the last one down, for 20 + 6 + 20 = 46. A child wider than the width still gets a
// row to itself, so width zero gives one row per child: 20 + 6 + 30 + 6 + 5 = 67.
INSTANTIATE_TEST_SUITE_P(Cases, TheFlowRows,
    testing::Values(CasDeRangees{"noChildren", {}, 100, {}, 0},
        CasDeRangees{"threeOf100In306", {{100, 20}, {100, 20}, {100, 20}}, 306, {{{0, 1}, 20}, {{2}, 20}}, 46},
        CasDeRangees{"threeOf100In312", {{100, 20}, {100, 20}, {100, 20}}, 312, {{{0, 1, 2}, 20}}, 20},
        CasDeRangees{"widthZero", {{10, 20}, {10, 30}, {10, 5}}, 0, {{{0}, 20}, {{1}, 30}, {{2}, 5}}, 67},
        CasDeRangees{"tooWideAlone", {{50, 10}, {400, 10}, {50, 10}}, 300, {{{0}, 10}, {{1}, 10}, {{2}, 10}}, 42},
        CasDeRangees{"tallestSetsTheRow", {{40, 10}, {40, 25}, {40, 15}}, 200, {{{0, 1, 2}, 25}}, 25}),
    [](const testing::TestParamInfo<CasDeRangees>& info) { return std::string(info.param.nom); });

TEST(AFlowLayout, placesChildrenLeftAlignedOnTheirRowsTopAndReportsTheOfferedWidth)
{
    QWidget conteneur;
    auto* flux = new FlowLayout(6, &conteneur);
    auto* a = new Bloc({100, 20}, &conteneur);
    auto* b = new Bloc({100, 10}, &conteneur);
    auto* c = new Bloc({100, 20}, &conteneur);
    for (QWidget* bloc : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c)})
        flux->addWidget(bloc);

    EXPECT_TRUE(flux->hasHeightForWidth());
    EXPECT_EQ(46, flux->heightForWidth(306));
    EXPECT_EQ(20, flux->heightForWidth(312));
    // Without a width, the flow wraps at 320 points and reports that width.
    EXPECT_EQ(QSize(320, 20), flux->sizeHint());

    flux->setGeometry(QRect(10, 5, 306, 46));
    // Positions start from the rectangle's corner (10, 5): the second child is at 10 + 100 + 6 =
    // 116 and the second row at 5 + 20 + 6 = 31. The middle child keeps its height of 10 instead
    // of stretching to the row's 20.
    EXPECT_EQ(QRect(10, 5, 100, 20), a->geometry());
    EXPECT_EQ(QRect(116, 5, 100, 10), b->geometry());
    EXPECT_EQ(QRect(10, 31, 100, 20), c->geometry());
}

TEST(AFlowLayout, measuresChildrenAgainOnlyOnceInvalidated)
{
    QWidget conteneur;
    auto* flux = new FlowLayout(6, &conteneur);
    auto* bloc = new Bloc({100, 20}, &conteneur);
    flux->addWidget(bloc);
    EXPECT_EQ(20, flux->heightForWidth(50));
    flux->addWidget(new Bloc({100, 40}, &conteneur));
    // 100 + 6 + 100 exceeds 150, so there are two rows: 20 + 6 + 40 = 66. A measure kept from
    // before the second child would miss it.
    EXPECT_EQ(66, flux->heightForWidth(150));
    // Qt takes a deleted widget out of its layout. The same width is asked again, so a stale
    // answer would still be 66.
    delete bloc;
    EXPECT_EQ(40, flux->heightForWidth(150));
}
