// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Formats/Formats.h"
#include "Views/Kit/Bandeaux/BandeauDeProbleme.h"
#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Indicateurs/LigneDeCout.h"
#include "Views/Kit/Indicateurs/SoldeDeCredits.h"
#include "Views/support/Instantanes.h"

#include "support/SousLInterface.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tint given to both problem banners. The first test compares the symbol with this exact value
// and blends it at 12 % to get the ground it expects.
const QColor rouge(200, 40, 40);

} // namespace

// Passing a callback is what gives the banner its cross. The actions of the list come before it,
// so the retry button must end where the cross's gap begins.
TEST(AProblemBanner, endsWithTheCloseButtonThatRunsOnCloseAndIsTintedWithItsColour)
{
    // Held until the end of the test, because the ground and divider expected below are those of
    // the light appearance.
    AvecApparence claire(Apparence::claire);
    int fermetures = 0;
    auto* reessayer = new QPushButton(QStringLiteral("Réessayer"));
    BandeauDeProbleme bandeau(QStringLiteral("Enregistrement impossible"), QStringLiteral("Le disque est plein."),
        rouge, QStringLiteral("exclamationmark.triangle.fill"), [&] { ++fermetures; }, {reessayer});
    // The width is fixed because the positions below are worked out from it: the cross must end at
    // 500 - 14 = 486, and the colours are sampled in the middle column, 250.
    bandeau.resize(500, bandeau.sizeHint().height());
    const QImage image = rendu(bandeau);

    // Stops the test here if there is no cross, before the pointer is dereferenced.
    ASSERT_NE(nullptr, bandeau.boutonDeFermeture());
    CroixDeFermeture* croix = bandeau.boutonDeFermeture();
    EXPECT_EQ(QSize(20, 20), croix->size());
    EXPECT_EQ(QStringLiteral("Masquer ce bandeau"), croix->toolTip());
    EXPECT_EQ(QStringLiteral("Masquer ce bandeau"), croix->accessibleName());
    // Row order and spacing: symbol, texts, ... actions, then the cross 14 points from the edge.
    EXPECT_EQ(14, bandeau.symbole()->x());
    // QRect::right() is the last column inside the rectangle, so right() + 1 is the first one
    // after it. A symbol 16 wide at x = 14 ends at 29, and the title would start at 29 + 1 + 10 =
    // 40.
    EXPECT_EQ(bandeau.symbole()->geometry().right() + 1 + 10, bandeau.titre()->x());
    // With the cross 20 wide and ending at 486, it starts at 466, which leaves the action ending
    // at 456.
    EXPECT_EQ(croix->x() - 10, reessayer->geometry().right() + 1);
    EXPECT_EQ(500 - 14, croix->geometry().right() + 1);
    EXPECT_EQ(QFont::DemiBold, bandeau.titre()->font().weight());
    EXPECT_EQ(rouge, bandeau.symbole()->couleurCourante());

    // Background: the colour at 12 % over the window; the last row is the divider.
    const QColor fond = Palette::couleur(CouleurDePalette::fond, Apparence::claire);
    // The expected ground is computed rather than written down. Over pure white, for instance, 12
    // % of (200, 40, 40) would give about (248, 229, 229).
    QColor teinte = rouge;
    teinte.setAlphaF(0.12f);
    EXPECT_TRUE(memeCouleur(melange(teinte, fond), couleurA(image, 250, 2)));
    EXPECT_TRUE(memeCouleur(
        Palette::couleur(CouleurDePalette::bordure, Apparence::claire), couleurA(image, 250, bandeau.height() - 1)));

    QTest::mouseClick(croix, Qt::LeftButton, {}, QPoint(1, 1)); // a corner of the square counts
    EXPECT_EQ(1, fermetures);
    enregistrerInstantanes(bandeau, QStringLiteral("BandeauDeProbleme"));
}

// A null callback means no cross at all, not a hidden one: the accessor returns null and the
// caller's last action takes the place at the right margin.
TEST(AProblemBanner, withoutOnCloseEndsWithTheCallersActionsAndWrapsItsDetail)
{
    auto* bouton = new QPushButton(QStringLiteral("Ouvrir"));
    const QString detail = QStringLiteral("Un détail bien trop long pour tenir sur une seule ligne dans un bandeau "
                                          "de trois cents points de large, qui passe donc à la ligne.");
    BandeauDeProbleme bandeau(QStringLiteral("Titre"), detail, rouge, QStringLiteral("xmark"), nullptr, {bouton});
    // QWidget::heightForWidth() returns -1 when the height does not depend on the width; 120 then
    // stands in, so that the resize never gets a negative height.
    bandeau.resize(300, bandeau.heightForWidth(300) > 0 ? bandeau.heightForWidth(300) : 120);
    disposer(bandeau);
    EXPECT_EQ(nullptr, bandeau.boutonDeFermeture());
    // The action ends at 286, with the same 14 points of margin that the cross keeps when there is
    // one.
    EXPECT_EQ(300 - 14, bouton->geometry().right() + 1);
    EXPECT_EQ(detail, bandeau.detail()->text());
    // Two line heights, less 2 pixels for rounding. With a line height of 16 the detail must be at
    // least 30 high, which a single line cannot reach.
    EXPECT_GE(bandeau.detail()->height(), 2 * QFontMetrics(bandeau.detail()->font()).height() - 2);
    EXPECT_EQ(Palette::texteSecondaire(bandeau.palette()), bandeau.detail()->palette().color(QPalette::WindowText));
}

// The symbol and the colour are checked through the static functions, then the colour again in the
// rendered pixels, so a pill that computed the right colour without painting it would fail.
TEST(TheCreditPill, switchesItsSymbolAndColourAtFifty)
{
    // 49 and 50 sit on either side of the switch, which puts 50 itself on the accent side; 0 and
    // 12000 check that nothing else changes further away.
    const struct {
        int credits;
        const char* symbole;
        bool accent;
    } cas[] = {{0, "exclamationmark.circle", false}, {49, "exclamationmark.circle", false}, {50, "creditcard", true},
        {12000, "creditcard", true}};
    for (const auto apparence : {Apparence::claire, Apparence::sombre}) {
        // In place before the pill is built and rendered, and before the application palette is
        // read for the expected colour, so all of them belong to the same appearance.
        AvecApparence a(apparence);
        for (const auto& c : cas) {
            // Names the balance in a failure message, since the same assertions run for every row
            // of the table.
            SCOPED_TRACE(c.credits);
            SoldeDeCredits solde(c.credits, nullptr);
            solde.resize(240, solde.sizeHint().height());
            const QImage image = rendu(solde);
            EXPECT_EQ(QString::fromUtf8(c.symbole), SoldeDeCredits::symbole(c.credits));
            // The colour itself, or its nearest shade legible as text on the window.
            const QColor attendue = Palette::lisibleSur(c.accent ? Palette::couleur(CouleurDePalette::accent, apparence)
                                                                 : Palette::couleur(CouleurSysteme::orange),
                QApplication::palette().color(QPalette::Window), Palette::contrasteDuTexte);
            EXPECT_EQ(attendue, SoldeDeCredits::couleur(c.credits, &solde));
            // The text is drawn in that colour: some pixel of the row matches it.
            bool trouve = false;
            // One matching pixel is enough. Both loop conditions test trouve, because going on
            // after a match would let the next pixel overwrite it with false.
            for (int x = 0; x < image.width() && !trouve; ++x)
                for (int y = 0; y < image.height() && !trouve; ++y)
                    trouve = memeCouleur(attendue, image.pixelColor(x, y), 12);
            EXPECT_TRUE(trouve);
        }
    }
    // One image for each side of the threshold: 12 is below fifty, 1250 above.
    SoldeDeCredits bas(12, nullptr);
    enregistrerInstantanes(bas, QStringLiteral("SoldeDeCredits-bas"));
    SoldeDeCredits haut(1250, nullptr);
    enregistrerInstantanes(haut, QStringLiteral("SoldeDeCredits"));
}

// Zero is the telling case: French counts it in the singular, English in the plural. A rule that
// only compared the number with 1 would get the French zero wrong.
TEST(TheCreditPill, countsInTheSingularByEachLanguagesRuleWithTheLocalesGrouping)
{
    const struct {
        LangueInterface langue;
        int credits;
        const char* texte;
    } cas[] = {
        {LangueInterface::francais, 0, "0 crédit"},
        {LangueInterface::francais, 1, "1 crédit"},
        {LangueInterface::francais, 2, "2 crédits"},
        {LangueInterface::anglais, 0, "0 credits"},
        {LangueInterface::anglais, 1, "1 credit"},
        {LangueInterface::anglais, 2, "2 credits"},
        {LangueInterface::anglais, 12345, "12,345 credits"},
        {LangueInterface::allemand, 12345, "12.345 Credits"},
        {LangueInterface::espagnol, 1, "1 crédito"},
    };
    for (const auto& c : cas) {
        // texteDuSolde receives only the number, so the language has to come from the current
        // interface, set here for one turn of the loop.
        SousLInterface langue(c.langue);
        EXPECT_EQ(QString::fromUtf8(c.texte), SoldeDeCredits::texteDuSolde(c.credits)) << c.credits;
    }
    // French groups thousands with its own separator, as every number of the interface.
    SousLInterface francais(LangueInterface::francais);
    // The expected text goes through nombreFormate, so the test does not depend on which separator
    // character French uses. On its own it would also pass if no grouping took place, which the
    // next assertion rules out.
    EXPECT_EQ(nombreFormate(12345) + QStringLiteral(" crédits"), SoldeDeCredits::texteDuSolde(12345));
    EXPECT_NE(QStringLiteral("12345 crédits"), SoldeDeCredits::texteDuSolde(12345));
}

TEST(TheCreditPill, spansTheRowRunsItsActionAndAnnouncesItsBalance)
{
    // Declared before the row, so that the counter captured by reference outlives the pill that
    // increments it.
    int clics = 0;
    QWidget rangee;
    auto* ligne = new QHBoxLayout(&rangee);
    // Without margins, the whole 260 of the row goes to the pill, and its width can be compared
    // with that figure directly.
    ligne->setContentsMargins(0, 0, 0, 0);
    // Adding the pill to the layout makes it a child of the row, which deletes it; the test must
    // not delete it itself.
    auto* solde = new SoldeDeCredits(1, [&] { ++clics; });
    ligne->addWidget(solde);
    rangee.resize(260, 40);
    disposer(rangee);
    EXPECT_EQ(260, solde->width());
    // The row is 40 high, yet the pill keeps the height of its hint: it stretches in width only.
    EXPECT_EQ(solde->sizeHint().height(), solde->height());
    QTest::mouseClick(solde, Qt::LeftButton, {}, QPoint(2, 2)); // the whole rectangle counts
    EXPECT_EQ(1, clics);
    EXPECT_EQ(QStringLiteral("Solde de crédits"), solde->accessibleName());
    EXPECT_EQ(QStringLiteral("1 crédit"), solde->accessibleDescription());
    EXPECT_EQ(QStringLiteral("Votre solde : un crédit par photo analysée ou traduite. Cliquer ouvre votre compte."),
        solde->toolTip());
    // Going from 1 to 3 changes both the number and the plural, so a description left over from
    // construction would show.
    solde->setCredits(3);
    EXPECT_EQ(QStringLiteral("3 crédits"), solde->accessibleDescription());
}

TEST(TheCostLine, putsTheCostInParenthesesByEachLanguagesRule)
{
    // The leading space belongs to the result, because the cost is appended directly to the
    // caller's words. The Chinese text has full-width parentheses and no space.
    const struct {
        LangueInterface langue;
        int credits;
        const char* cout;
    } cas[] = {
        {LangueInterface::francais, 0, " (0 crédit sera utilisé)"},
        {LangueInterface::francais, 1, " (1 crédit sera utilisé)"},
        {LangueInterface::francais, 2, " (2 crédits seront utilisés)"},
        {LangueInterface::anglais, 0, " (0 credits will be used)"},
        {LangueInterface::anglais, 1, " (1 credit will be used)"},
        {LangueInterface::chinois, 3, "（将使用 3 点）"},
    };
    for (const auto& c : cas) {
        SousLInterface langue(c.langue);
        EXPECT_EQ(QString::fromUtf8(c.cout), LigneDeCout::texteDuCout(c.credits));
    }
}

// The line has two forms: textePlein() gives the words as the user reads them, while text() holds
// the markup that colours the cost. The sample words contain tags and an ampersand to tell the two
// apart.
TEST(TheCostLine, showsTheCallersWordsAsGivenThenTheCostInTheAccentColour)
{
    AvecApparence claire(Apparence::claire);
    LigneDeCout ligne(QStringLiteral("3 photos <b>&</b>"), 3);
    EXPECT_EQ(QStringLiteral("3 photos <b>&</b> (3 crédits seront utilisés)"), ligne.textePlein());
    // The words are escaped, not read as markup; the cost carries the accent.
    EXPECT_TRUE(ligne.text().contains(QStringLiteral("&lt;b&gt;&amp;&lt;/b&gt;")));
    // QColor::name() gives the #rrggbb form, which is what the markup must contain for the cost to
    // take the accent.
    EXPECT_TRUE(ligne.text().contains(Palette::couleur(CouleurDePalette::accent, Apparence::claire).name()));
    EXPECT_EQ(QFont::DemiBold, ligne.font().weight());
    {
        // The line built in the light appearance is kept, so it has to rebuild its markup when the
        // appearance changes. The inner block limits the dark appearance to this one check.
        AvecApparence sombre(Apparence::sombre);
        EXPECT_TRUE(ligne.text().contains(Palette::couleur(CouleurDePalette::accent, Apparence::sombre).name()));
    }
    // Replaces the words and the cost together; going down to 1 also turns both the noun and the
    // verb to the singular.
    ligne.setCout(QStringLiteral("1 photo"), 1);
    EXPECT_EQ(QStringLiteral("1 photo (1 crédit sera utilisé)"), ligne.textePlein());
    enregistrerInstantanes(ligne, QStringLiteral("LigneDeCout"));
}
