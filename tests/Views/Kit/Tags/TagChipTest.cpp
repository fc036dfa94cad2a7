// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Tags/AideMotsCles.h"
#include "Views/Kit/Tags/DeplacerMotCle.h"
#include "Views/Kit/Tags/PastilleDeMotCle.h"
#include "Views/Kit/Tags/RetraitDeMotCle.h"
#include "Views/support/Instantanes.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Covers keyword chips from the reordering rule up to the widgets. A table of cases pins the pure
// move of one keyword onto another's place; the drop target then applies that rule to a bound list
// on entry and ends the drag on a drop. The chip tests check size, cross and fill against font
// metrics and palette colours, and that a removal passes on the stored keyword. The help text is
// tested for wrapping and for following the appearance.
struct CasDeDeplacement {
    const char* nom;
    QString glisse;
    QString cible;
    QStringList avant;
    std::optional<QStringList> apres;
};

class MovingAKeyword : public testing::TestWithParam<CasDeDeplacement> {};

const QStringList cinq{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs};

} // namespace

TEST_P(MovingAKeyword, putsItAtThePlaceOfTheChipEntered)
{
    const CasDeDeplacement& cas = GetParam();
    // An empty optional means that there is nothing to move, which is distinct from returning an
    // unchanged list.
    EXPECT_EQ(cas.apres, DeplacerMotCle::deplacer(cas.avant, cas.glisse, cas.cible));
}

// Moving b onto d takes b out and puts it after d, giving a, c, d, b, e; moving d back onto b puts
// it before b. With x, y, x, y, the first x goes after the first y, giving y, x, x, y. The case
// names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, MovingAKeyword,
    testing::Values(CasDeDeplacement{"forwardGoesAfter", u"b"_qs, u"d"_qs, cinq,
                        QStringList{u"a"_qs, u"c"_qs, u"d"_qs, u"b"_qs, u"e"_qs}},
        CasDeDeplacement{
            "backwardGoesBefore", u"d"_qs, u"b"_qs, cinq, QStringList{u"a"_qs, u"d"_qs, u"b"_qs, u"c"_qs, u"e"_qs}},
        CasDeDeplacement{
            "firstOntoSecond", u"a"_qs, u"b"_qs, cinq, QStringList{u"b"_qs, u"a"_qs, u"c"_qs, u"d"_qs, u"e"_qs}},
        CasDeDeplacement{"ontoItself", u"c"_qs, u"c"_qs, cinq, std::nullopt},
        CasDeDeplacement{"draggedMissing", u"z"_qs, u"c"_qs, cinq, std::nullopt},
        CasDeDeplacement{"firstOccurrences", u"x"_qs, u"y"_qs, {u"x"_qs, u"y"_qs, u"x"_qs, u"y"_qs},
            QStringList{u"y"_qs, u"x"_qs, u"x"_qs, u"y"_qs}}),
    [](const testing::TestParamInfo<CasDeDeplacement>& info) { return std::string(info.param.nom); });

TEST(AKeywordDropTarget, movesLiveOnEntryAndEndsTheDragOnADropOfAnyContent)
{
    QStringList tags = cinq;
    std::optional<QString> enDeplacement = u"b"_qs;
    int fins = 0;
    // Every call makes a fresh target; the list, the keyword being moved and the count of ends
    // live in the locals captured by reference, so state carries over from one target to the next.
    const auto cible = [&](const QString& mot) {
        return DeplacerMotCle(mot, Liaison<QStringList>::vers(tags),
            Liaison<std::optional<QString>>::vers(enDeplacement), [&fins] { ++fins; });
    };
    cible(u"c"_qs).entrer();
    // Entering c gave a, c, b, d, e; entering d now gives a, c, d, b, e.
    cible(u"d"_qs).entrer();
    EXPECT_EQ((QStringList{u"a"_qs, u"c"_qs, u"d"_qs, u"b"_qs, u"e"_qs}), tags);
    // By now b is under its own chip, so entering it changes nothing, and the drop just clears the
    // moved keyword and counts one end.
    cible(u"b"_qs).entrer();
    EXPECT_TRUE(cible(u"b"_qs).deposer());
    EXPECT_EQ(std::nullopt, enDeplacement);
    EXPECT_EQ(1, fins);

    // Content that did not come from a chip reorders nothing, yet the drop is accepted.
    cible(u"a"_qs).entrer();
    EXPECT_EQ((QStringList{u"a"_qs, u"c"_qs, u"d"_qs, u"b"_qs, u"e"_qs}), tags);
    EXPECT_TRUE(cible(u"a"_qs).deposer());
    EXPECT_EQ(2, fins);
}

TEST(ATagChip, padsItsTextAndEnlargesTheCrossWithoutGrowing)
{
    AvecApparence claire(Apparence::claire);
    int retraits = 0;
    TagChip simple(u"Paris"_qs, false, nullptr);
    TagChip avecCroix(u"Paris"_qs, false, [&retraits] { ++retraits; });
    TagChip surligne(u"Paris"_qs, true, nullptr);

    const QFontMetrics mesures(police(StyleDeTexte::caption));
    const int texte = mesures.horizontalAdvance(u"Paris"_qs);
    // Padding is 7 at the sides and 3 above and below, around a content at least 7 high: a text of
    // 30 by 14 makes a chip of 44 by 20.
    EXPECT_EQ(QSize(7 + texte + 7, 3 + std::max(mesures.height(), 7) + 3), simple.sizeHint());
    EXPECT_EQ(nullptr, simple.croix());
    // The cross adds a gap of 4 and a symbol of 7. The highlighted chip grows by the same 11.
    EXPECT_EQ(simple.sizeHint().width() + 4 + 7, avecCroix.sizeHint().width());
    EXPECT_EQ(simple.sizeHint().width() + 7 + 4, surligne.sizeHint().width());

    avecCroix.resize(avecCroix.sizeHint());
    avecCroix.show();
    QAbstractButton* croix = avecCroix.croix();
    ASSERT_NE(nullptr, croix);
    // The symbol of 7 plus 3 on either side makes 13, yet the chip's width above counts just the
    // 7.
    EXPECT_EQ(QSize(13, 13), croix->size());
    // The hit area reaches 3 points past the symbol, which ends 7 points before the right edge.
    EXPECT_EQ(avecCroix.width() - 7 + 3, croix->geometry().right() + 1);
    EXPECT_EQ(u"Retirer ce mot-clé"_qs, croix->toolTip());
    // (1, 1) lies in the margin around the symbol, which must answer as well.
    QTest::mouseClick(croix, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(1, retraits);
    enregistrerInstantanes(avecCroix, u"TagChip-croix"_qs);
}

TEST(ATagChip, fillsItsCapsuleWithTheAccentOnlyWhenHighlighted)
{
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        // Scoped to one turn of the loop, so the chips are built and rendered under the appearance
        // being tested.
        AvecApparence portee(apparence);
        TagChip simple(u"Paris"_qs, false, nullptr);
        TagChip surligne(u"Paris"_qs, true, nullptr);
        const QImage imageSimple = rendu(simple);
        const QImage imageSurlignee = rendu(surligne);
        // Four points from the right edge falls within the side padding of 7, clear of the text,
        // so the sample shows the bare fill.
        const QPoint bord(simple.width() - 4, 1 + simple.height() / 2);

        const QColor fond = simple.palette().color(QPalette::Window);
        QColor voile = Palette::texteSecondaire(simple.palette());
        // The factor multiplies the alpha the colour already has: 0.5 would become 0.07.
        voile.setAlphaF(voile.alphaF() * 0.14f);
        // Outside the rounded end the window shows through; inside, the chip's fill over it.
        EXPECT_TRUE(memeCouleur(fond, couleurA(imageSimple, 0, 0)));
        EXPECT_TRUE(memeCouleur(melange(voile, fond), couleurA(imageSimple, bord), 3));
        // The highlighted chip is wider, so x comes from its own width while the height of the
        // sample is shared.
        EXPECT_TRUE(memeCouleur(melange(Palette::couleur(CouleurDePalette::accentDoux, apparence), fond),
            couleurA(imageSurlignee, QPoint(surligne.width() - 4, bord.y())), 3));
    }
    TagChip surligne(u"Paris"_qs, true, nullptr);
    enregistrerInstantanes(surligne, u"TagChip-surligne"_qs);
}

TEST(AKeywordChip, handsTheStoredKeywordNotTheShownTextToTheRemover)
{
    auto retrait = std::make_shared<RetraitDeMotCle>();
    QString retire;
    retrait->retirer = [&retire](const QString& mot) { retire = mot; };
    PastilleDeMotCle pastille({u"paris"_qs, u"Paris (FR)"_qs, retrait});
    EXPECT_EQ(u"Paris (FR)"_qs, pastille.text());
    EXPECT_FALSE(pastille.isHighlighted());
    pastille.resize(pastille.sizeHint());
    pastille.show();
    QTest::mouseClick(pastille.croix(), Qt::LeftButton);
    EXPECT_EQ(u"paris"_qs, retire);

    // Alike only with the very same remover object.
    EXPECT_EQ(pastille.contenu(), (PastilleDeMotCle::Contenu{u"paris"_qs, u"Paris (FR)"_qs, retrait}));
    // Both strings match here, so the difference can come from nothing but the new remover object.
    EXPECT_NE(pastille.contenu(),
        (PastilleDeMotCle::Contenu{u"paris"_qs, u"Paris (FR)"_qs, std::make_shared<RetraitDeMotCle>()}));
}

TEST(TheKeywordHelp, wrapsItsWholeTextInTheSecondaryColour)
{
    AvecApparence claire(Apparence::claire);
    AideMotsCles aide;
    EXPECT_EQ(u"Faites glisser la pastille pour la déplacer. Les premiers mots-clés comptent le plus pour les "
              u"banques d'images."_qs,
        aide.etiquette()->text());
    EXPECT_TRUE(aide.etiquette()->wordWrap());
    EXPECT_GT(aide.heightForWidth(120), aide.heightForWidth(2000));
    EXPECT_EQ(Palette::texteSecondaire(aide.palette()), aide.etiquette()->palette().color(QPalette::WindowText));
    {
        // The existing label has to follow the switch to dark. Both sides are read after the
        // switch, so a label that kept its light colour would fail.
        AvecApparence sombre(Apparence::sombre);
        EXPECT_EQ(Palette::texteSecondaire(aide.palette()), aide.etiquette()->palette().color(QPalette::WindowText));
    }
    // The height depends on the width through wrapping, so both must use 240.
    aide.resize(240, aide.heightForWidth(240));
    enregistrerInstantanes(aide, u"AideMotsCles"_qs);
}
