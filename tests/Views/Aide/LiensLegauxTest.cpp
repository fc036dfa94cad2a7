// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/LiensLegaux.h"
#include "Views/Aide/LienLegal.h"
#include "Views/Kit/Base/Palette.h"
#include "support/SousLInterface.h"

#include "Views/Kit/Survol.h"
#include "Views/support/Instantanes.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Disposition = LiensLegaux::Disposition;

// Holds the row of legal links alone, with no service behind it. The language comes first among
// the members, so the links are built with their French labels. A test sets a width through
// aLaLargeur(), then reads the layout, texts and geometry that result.
struct DesLiens : ::testing::Test {
    SousLInterface enFrancais{LangueInterface::francais};
    LiensLegaux liens;

    // The links shown at a width, in reading order, with their texts.
    void aLaLargeur(int largeur)
    {
        // The height is asked for the same width, as a parent layout would do, so the two-line
        // arrangement gets the room it needs.
        liens.resize(largeur, liens.heightForWidth(largeur));
        disposer(liens);
    }
    // The pages are listed by hand in reading order, so a comparison also checks which label
    // belongs to which page.
    QStringList textes() const
    {
        QStringList t;
        for (const PageLegale page : {PageLegale::mentions, PageLegale::cgv, PageLegale::confidentialite})
            t << liens.lien(page)->text();
        return t;
    }
};

TEST_F(DesLiens, dropToTheShortLabelThenToTwoLinesAsTheWidthShrinks)
{
    // The natural widths leave out the side margins, which the cases below add. The thresholds
    // come from the font in use rather than from fixed numbers.
    const int longue = liens.largeurNaturelle(Disposition::uneLigne);
    const int courte = liens.largeurNaturelle(Disposition::uneLigneCourte);
    const int deux = liens.largeurNaturelle(Disposition::deuxLignes);
    // The widths must be strictly decreasing, otherwise some arrangement would have no width of
    // its own to be tested at.
    ASSERT_GT(longue, courte);
    ASSERT_GT(courte, deux);
    const int marges = 2 * LiensLegaux::marge;
    const int ligne = QFontMetrics(liens.font()).height();
    // The cases go in pairs around each threshold. With a long line of 200 and margins of 20 in
    // all, a width of 220 keeps the long label and 219 changes to the short one. At 40 the links
    // stay on two lines, the last resort, whose height is two text lines and a gap of 2.
    const struct {
        int largeur;
        Disposition disposition;
        QStringList textes;
        int hauteur;
    } cas[] = {
        {longue + marges, Disposition::uneLigne, {u"Mentions légales"_s, u"CGV"_s, u"Confidentialité"_s}, ligne},
        {longue + marges - 1, Disposition::uneLigneCourte, {u"Mentions"_s, u"CGV"_s, u"Confidentialité"_s}, ligne},
        {courte + marges, Disposition::uneLigneCourte, {u"Mentions"_s, u"CGV"_s, u"Confidentialité"_s}, ligne},
        {courte + marges - 1, Disposition::deuxLignes, {u"Mentions"_s, u"CGV"_s, u"Confidentialité"_s}, 2 * ligne + 2},
        {40, Disposition::deuxLignes, {u"Mentions"_s, u"CGV"_s, u"Confidentialité"_s}, 2 * ligne + 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.largeur);
        aLaLargeur(c.largeur);
        EXPECT_EQ(c.disposition, liens.disposition());
        EXPECT_EQ(c.textes, textes());
        EXPECT_EQ(c.hauteur, liens.heightForWidth(c.largeur));
        // Each link at its natural size, never cut.
        for (const PageLegale page : {PageLegale::mentions, PageLegale::cgv, PageLegale::confidentialite})
            EXPECT_EQ(liens.lien(page)->sizeHint().width(), liens.lien(page)->width());
    }
}

TEST_F(DesLiens, centreEachLineWithFivePointsAndADotBetweenItsLinks)
{
    const int dot = QFontMetrics(liens.font()).horizontalAdvance(u"·"_s);
    for (const Disposition d : {Disposition::uneLigne, Disposition::uneLigneCourte, Disposition::deuxLignes}) {
        SCOPED_TRACE(int(d));
        // For two lines, the width is the short line plus 20, which has to remain less than its
        // two margins. For one line, 30 spare points make the centring visible. The assertion
        // below confirms that the width does give the arrangement wanted.
        const int largeur = d == Disposition::deuxLignes ? liens.largeurNaturelle(Disposition::uneLigneCourte) + 20
                                                         : liens.largeurNaturelle(d) + 2 * LiensLegaux::marge + 30;
        aLaLargeur(largeur);
        ASSERT_EQ(d, liens.disposition());
        const QRect mentions = liens.lien(PageLegale::mentions)->geometry();
        const QRect cgv = liens.lien(PageLegale::cgv)->geometry();
        const QRect conf = liens.lien(PageLegale::confidentialite)->geometry();
        // QRect::right() is the last column inside the rectangle, hence the + 1. A link at 10 that
        // is 50 wide has its right at 59; with a dot 4 wide, the next link starts at 59 + 1 + 5 +
        // 4 + 5 = 74.
        EXPECT_EQ(mentions.right() + 1 + 5 + dot + 5, cgv.left());
        EXPECT_EQ(mentions.top(), cgv.top());
        // Centred: as much room on each side, to a point.
        if (d == Disposition::deuxLignes) {
            EXPECT_EQ(cgv.top() + cgv.height() + 2, conf.top());
            // An odd remainder cannot be split equally: 51 free points give 25 on one side and 26
            // on the other, hence the tolerance of one.
            EXPECT_LE(std::abs(conf.left() - (largeur - conf.right() - 1)), 1);
            EXPECT_LE(std::abs(mentions.left() - (largeur - cgv.right() - 1)), 1);
        } else {
            EXPECT_EQ(cgv.right() + 1 + 5 + dot + 5, conf.left());
            EXPECT_LE(std::abs(mentions.left() - (largeur - conf.right() - 1)), 1);
        }
        enregistrerInstantanes(liens, u"LiensLegaux-"_s + QString::number(int(d)));
    }
}

TEST_F(DesLiens, askForTheirPageOnAClick)
{
    aLaLargeur(300);
    QSignalSpy demandes(&liens, &LiensLegaux::pageDemandee);
    // The clicks do not follow the reading order, so a signal that carried a position or a fixed
    // page would be noticed.
    for (const PageLegale page : {PageLegale::cgv, PageLegale::confidentialite, PageLegale::mentions}) {
        QTest::mouseClick(liens.lien(page), Qt::LeftButton);
        // takeFirst() needs a list that is not empty. It also removes the signal, so the next turn
        // reads its own.
        ASSERT_FALSE(demandes.isEmpty());
        EXPECT_EQ(page, demandes.takeFirst().at(0).value<PageLegale>());
    }
}

// The largest share of a row of `zone` that stands out from the ground (an underline fills a row).
double rangeeLaPlusPleine(const QImage& image, const QRect& zone)
{
    // The ground colour is taken from the zone itself, so the measure does not depend on a
    // particular theme.
    const Encre e = encreDans(image, zone);
    const QImage partie = decoupe(image, zone);
    double meilleure = 0;
    for (int y = 0; y < partie.height(); ++y) {
        int encrees = 0;
        for (int x = 0; x < partie.width(); ++x)
            encrees += contraste(partie.pixelColor(x, y), e.fond) >= 1.5 ? 1 : 0;
        // 18 marked pixels in a row of 20 give 0.9, the threshold that the test below uses to
        // recognise an underline.
        meilleure = std::max(meilleure, double(encrees) / partie.width());
    }
    return meilleure;
}

TEST_F(DesLiens, underlineAndDarkenTheLinkUnderThePointer)
{
    aLaLargeur(300);
    LienLegal& lien = *liens.lien(PageLegale::cgv);
    // The image at rest is taken before the pointer enters, to compare two renderings of the same
    // widget at the same size.
    const QImage auRepos = rendu(liens);
    EXPECT_FALSE(lien.survol());
    entrer(lien);
    EXPECT_TRUE(lien.survol());
    const QImage survole = rendu(liens);
    const Encre avant = encreDans(auRepos, lien.geometry());
    const Encre apres = encreDans(survole, lien.geometry());
    EXPECT_GT(apres.contraste, avant.contraste) << "the primary colour stands out more than the secondary one";
    // Gaps between the letters keep a row of plain text below 0.9, whereas an underline crosses
    // nearly the whole width.
    EXPECT_LT(rangeeLaPlusPleine(auRepos, lien.geometry()), 0.9);
    EXPECT_GE(rangeeLaPlusPleine(survole, lien.geometry()), 0.9) << "underlined";
    sortir(lien);
    EXPECT_FALSE(lien.survol());
}

} // namespace
