// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/ReglagesDeTest.h"

#include "Views/Settings/CharacterSettings.h"
#include "Views/support/Instantanes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TheCharactersTab : public DesReglagesDeTest {
protected:
    // Built on the settings of the base fixture, the tab is shown at once so that clicks and keys
    // reach its widgets.
    TheCharactersTab()
    {
        vue.resize(760, 600);
        vue.show();
    }
    // A rule changed directly in the settings reaches the tab on a later turn of the loop; this
    // gives it one.
    static void tourDeBoucle() { QCoreApplication::processEvents(); }

    CharacterSettings vue{settings};
};

} // namespace

TEST_F(TheCharactersTab, storesEachRuleAtOnceAndShowsTheSampleAfterThem)
{
    const QString echantillon = u"Château d'Èze — «vue» sur la Côte d'Azur, 25°C"_s;
    EXPECT_EQ(echantillon, vue.echantillon()->text());
    // With no rule set, the result is the sample unchanged.
    EXPECT_EQ(echantillon, vue.resultat()->text());
    EXPECT_EQ(u"#@$%"_s, vue.aRetirer()->placeholderText());

    // Clicks near the left edge, on the box itself: the middle of a wide check box may lie beyond
    // its label, where a click does nothing.
    QTest::mouseClick(vue.ascii(), Qt::LeftButton, {}, QPoint(6, vue.ascii()->height() / 2));
    EXPECT_TRUE(settings.asciiOnly());
    EXPECT_EQ(std::optional(true), relu().boolean(u"asciiOnly"_s));
    EXPECT_EQ(apercuDesCaracteres(echantillon, {true, {}, false}), vue.resultat()->text());
    EXPECT_FALSE(vue.resultat()->text().contains(u'è'));

    // A second click turns the ASCII rule off again, so that the next result depends on the
    // forbidden characters alone.
    QTest::mouseClick(vue.ascii(), Qt::LeftButton, {}, QPoint(6, vue.ascii()->height() / 2));
    vue.echantillon()->selectAll();
    QTest::keyClicks(vue.echantillon(), u"Prix #1 @ 5"_s);
    QTest::keyClicks(vue.aRetirer(), u"#@"_s);
    EXPECT_EQ(u"#@"_s, settings.forbiddenCharacters());
    EXPECT_EQ(std::optional(u"#@"_s), relu().string(u"forbiddenCharacters"_s));
    // Taking "#" and "@" out of "Prix #1 @ 5" leaves two spaces before the 5; the result shows
    // that they are merged into one.
    EXPECT_EQ(u"Prix 1 5"_s, vue.resultat()->text());

    QTest::mouseClick(vue.majuscules(), Qt::LeftButton, {}, QPoint(6, vue.majuscules()->height() / 2));
    EXPECT_TRUE(settings.uppercaseMetadata());
    vue.echantillon()->setText(u"straße"_s);
    // Upper case can lengthen a text: "ß" becomes "SS", six letters giving seven.
    EXPECT_EQ(u"STRASSE"_s, vue.resultat()->text());
    enregistrerInstantanes(vue, u"CharacterSettings"_s);
}

TEST_F(TheCharactersTab, followsRulesChangedElsewhereAndShowsADashForNothing)
{
    vue.echantillon()->setText(u"长城"_s);
    settings.setAsciiOnly(true);
    tourDeBoucle();
    EXPECT_TRUE(vue.ascii()->isChecked());
    // Neither character has an ASCII form here, so nothing is left and the dash takes the place of
    // an empty result.
    EXPECT_EQ(u"\u2014"_s, vue.resultat()->text());
    settings.setForbiddenCharacters(u"%"_s);
    tourDeBoucle();
    EXPECT_EQ(u"%"_s, vue.aRetirer()->text());
}

TEST_F(TheCharactersTab, joinsTheFooterWithoutASpaceInChinese)
{
    EXPECT_EQ(piedDesRegles(LangueInterface::francais), vue.pied()->text());
    // The footer is composed when the tab is built, so a second tab is made once Chinese is in
    // force.
    const SousLInterface chinois(LangueInterface::chinois);
    CharacterSettings enChinois(settings);
    EXPECT_EQ(piedDesRegles(LangueInterface::chinois), enChinois.pied()->text());
    enChinois.resize(760, 600);
    enregistrerInstantanes(enChinois, u"CharacterSettings-zh"_s);
}
