// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/ReglagesDeTest.h"

#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Settings/GenerationSettings.h"
#include "Views/Settings/NombreBorne.h"
#include "Views/support/Instantanes.h"
#include "platform/Network/SessionURL.h"
#include "support/DevantLeStandIn.h"
#include "support/StandInDuService.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the analysis tab as a user would, by typing, clicking and picking in menus, then checks
// three places: the widget, the settings object and the preferences read back through relu(). The
// tab is built by the first call to page(), so a test that needs a particular stored value must
// set it before that call. The orange text and the hint mark an entry outside its range, which
// must never reach the settings. A second fixture further down runs the same tab against a local
// service that offers more languages.
class TheAnalysisTab : public DesReglagesDeTest {
protected:
    GenerationSettings& page()
    {
        // Built on first use and then kept, so later calls in a test return the same widget with
        // its state.
        if (!vue) {
            vue = std::make_unique<GenerationSettings>(settings, compte);
            vue->resize(760, 700);
            vue->show();
            // Active, so that the fields take and lose the focus.
            QApplication::setActiveWindow(vue.get());
        }
        return *vue;
    }

    // Shown in the system's orange (or a shade of it dark enough to read on the field).
    static bool orange(const NombreBorne* n)
    {
        const QColor texte = n->champ()->palette().color(QPalette::Text);
        const QColor systeme = Palette::couleur(CouleurSysteme::orange);
        // The hue may differ by 8 degrees and the brightness is free, which lets a darker shade
        // pass. The saturation floor rules out greys and near-black text.
        return texte.saturation() > 100 && std::abs(texte.hsvHue() - systeme.hsvHue()) <= 8;
    }

    static QStringList libelles(const MenuDeroulant* menu)
    {
        QStringList l;
        for (const ChoixDeMenu& c : menu->choix())
            l << c.libelle;
        return l;
    }

    // As a member of the derived fixture it is destroyed before the base fixture's members, which
    // include the settings it was built on.
    std::unique_ptr<GenerationSettings> vue;
};

} // namespace

TEST_F(TheAnalysisTab, dropsLettersKeepsFourDigitsAndStoresOnlyAnEntryInsideTheRange)
{
    NombreBorne* motsCles = page().motsCles();
    QLineEdit* champ = motsCles->champ();
    EXPECT_EQ(u"20"_s, champ->text()) << "the stored value when the row comes on screen";
    EXPECT_EQ(u"10\u201340"_s, champ->placeholderText());
    champ->setFocus();
    champ->clear();
    champ->insert(u"123456"_s); // pasted at once: typed key by key, 12 would be stored on the way
    EXPECT_EQ(u"1234"_s, champ->text());
    EXPECT_TRUE(orange(motsCles));
    EXPECT_FALSE(motsCles->indice()->isHidden());
    EXPECT_EQ(u"Entre 10 et 40"_s, motsCles->indice()->text());
    // 1234 is above 40, so the stored 20 has not moved.
    EXPECT_EQ(20, settings.targetTagCount());

    champ->clear();
    // The letters are dropped on the way: the field holds "3", which is below 10 and not stored,
    // then "35", which is.
    QTest::keyClicks(champ, u"a3b5"_s);
    EXPECT_EQ(u"35"_s, champ->text());
    EXPECT_FALSE(orange(motsCles));
    EXPECT_TRUE(motsCles->indice()->isHidden());
    EXPECT_EQ(35, settings.targetTagCount());

    // The first Backspace leaves "3", again out of range, so 35 is still the stored value when the
    // field becomes empty.
    QTest::keyClick(champ, Qt::Key_Backspace);
    QTest::keyClick(champ, Qt::Key_Backspace);
    EXPECT_EQ(QString(), champ->text());
    EXPECT_FALSE(orange(motsCles)) << "an empty entry is never wrong";
    QTest::keyClick(champ, Qt::Key_Return);
    EXPECT_EQ(u"35"_s, champ->text()) << "Return shows the stored value again";

    champ->clear();
    // The superscript two is a number sign but not a decimal digit. The orange shows that it
    // stayed in the field, because an empty entry is not orange, and it counts as an invalid
    // entry.
    QTest::keyClicks(champ, u"\u00b2"_s);
    EXPECT_TRUE(orange(motsCles));
    champ->clearFocus();
    EXPECT_EQ(u"35"_s, champ->text()) << "leaving the field shows the stored value again";
    EXPECT_EQ(std::optional<qint64>(35), relu().integer(u"targetTagCount"_s));
}

TEST_F(TheAnalysisTab, storesTheCaptionCapAtTheFirstKeystrokeInsideTheRange)
{
    NombreBorne* longueur = page().longueurDeLegende();
    QLineEdit* champ = longueur->champ();
    champ->setFocus();
    champ->clear();
    const struct {
        char touche;
        const char* texte;
        bool orange;
        qint64 stocke;
    } frappes[] = {{'1', "1", true, 200}, {'5', "15", true, 200}, {'0', "150", false, 150}, {'0', "1500", true, 150}};
    // The range is 80 to 400, so "1" and "15" leave the cap at 200, "150" is stored at once, and
    // "1500" turns orange while 150 remains.
    for (const auto& f : frappes) {
        QTest::keyClick(champ, f.touche);
        EXPECT_EQ(QString::fromLatin1(f.texte), champ->text());
        EXPECT_EQ(f.orange, orange(longueur)) << f.texte;
        EXPECT_EQ(f.stocke, settings.captionMaxChars()) << f.texte;
        // 200 is the default and has not been written, so the file holds no value until 150 is
        // accepted.
        const std::optional<qint64> dansLeFichier = f.stocke == 200 ? std::nullopt : std::optional(f.stocke);
        EXPECT_EQ(dansLeFichier, relu().integer(u"captionMaxChars"_s))
            << "only valid entries reach the preferences file: " << f.texte;
    }
    EXPECT_EQ(u"Entre 80 et 400"_s, longueur->indice()->text());
}

TEST_F(TheAnalysisTab, showsAStoredValueOutsideTheRangeInOrangeUntilAValidOneIsTyped)
{
    // Set before the first page() call so that the tab opens on it. The setter takes 5 although
    // the field's range starts at 10.
    settings.setTargetTagCount(5);
    NombreBorne* motsCles = page().motsCles();
    EXPECT_EQ(u"5"_s, motsCles->champ()->text());
    EXPECT_TRUE(orange(motsCles));
    EXPECT_FALSE(motsCles->indice()->isHidden());
    EXPECT_EQ(5, settings.targetTagCount());
    enregistrerInstantanes(page(), u"GenerationSettings-horsPlage"_s);
}

TEST_F(TheAnalysisTab, cutsTheInstructionsToTwoThousandCharacters)
{
    QPlainTextEdit* consignes = page().consignes();
    // 2500 characters, each an "e" with a combining acute accent: two code units, one character.
    QString long_;
    for (int i = 0; i < 2500; ++i)
        long_ += u"e\u0301"_s;
    consignes->setPlainText(long_);
    // 2000 characters of two code units each make 4000. A cut counted in code units would have
    // kept half as many characters.
    EXPECT_EQ(4000, settings.extraInstructions().size());
    // The editor itself is shortened too, so what is on screen and what is stored stay the same.
    EXPECT_EQ(settings.extraInstructions(), consignes->toPlainText());
    consignes->setPlainText(u"Toujours la saison."_s);
    EXPECT_EQ(u"Toujours la saison."_s, settings.extraInstructions());
    EXPECT_EQ(u"Toujours la saison."_s, relu().string(u"extraInstructions"_s));
}

TEST_F(TheAnalysisTab, storesTheGeocodingSwitchAtOnce)
{
    QCheckBox* geo = page().geocodage();
    EXPECT_TRUE(geo->isChecked());
    // Clicks near the left edge, where the box is drawn: the widget may be wider than its label,
    // and a click at its centre could then miss the area that toggles.
    QTest::mouseClick(geo, Qt::LeftButton, {}, QPoint(6, geo->height() / 2));
    EXPECT_FALSE(settings.reverseGeocode());
    EXPECT_EQ(std::optional<bool>(false), relu().boolean(u"reverseGeocode"_s));
}

TEST_F(TheAnalysisTab, showsEnglishForALanguageNotOfferedAndStoresOnlyAPick)
{
    // German is a valid setting but not among the two languages offered before the service has
    // answered.
    settings.setMetadataLanguage(MetadataLanguage::allemand);
    MenuDeroulant* menu = page().menuDesLangues();
    EXPECT_EQ((QStringList{u"Anglais"_s, u"Français"_s}), libelles(menu));
    EXPECT_EQ(MetadataLanguage::anglais, menu->selection().value<MetadataLanguage>());
    EXPECT_EQ(MetadataLanguage::allemand, settings.metadataLanguage()) << "showing the fallback writes nothing";

    // The actions follow the order of the choices, so index 1 is French.
    menu->construireMenu()->actions().at(1)->trigger();
    EXPECT_EQ(MetadataLanguage::francais, settings.metadataLanguage());
    EXPECT_EQ(std::optional(u"francais"_s), relu().string(u"langueAnalyseParDefaut"_s));
}

TEST_F(TheAnalysisTab, dropsTheOfferReloadWhenHidden)
{
    GenerationSettings& vue = page();
    ASSERT_TRUE(vue.rechargementDeLOffre().has_value());
    // The token is copied out because hiding the tab discards the reload object. A stop_token
    // keeps the shared stop state alive, so it can still be queried afterwards.
    const std::stop_token jeton = vue.rechargementDeLOffre()->jeton();
    EXPECT_FALSE(jeton.stop_requested());
    vue.hide();
    EXPECT_FALSE(vue.rechargementDeLOffre().has_value());
    EXPECT_TRUE(jeton.stop_requested());
    vue.show();
    EXPECT_TRUE(vue.rechargementDeLOffre().has_value()) << "each appearance reloads the offer";
}

namespace {

// The same tab in front of the local stand-in of the service, which announces its five languages.
class TheAnalysisTabWithTheService : public DevantLeStandIn<TheAnalysisTab> {
protected:
    void SetUp() override
    {
        // Must come first: the next line dereferences standIn.
        exigerLeStandIn();
        adresse = QUrl(standIn->adresse());
    }
};

} // namespace

TEST_F(TheAnalysisTabWithTheService, rebuildsTheMenuFromTheOfferItReloadsOnAppearance)
{
    settings.setMetadataLanguage(MetadataLanguage::allemand);
    GenerationSettings& vue = page();
    EXPECT_EQ(MetadataLanguage::anglais, vue.menuDesLangues()->selection().value<MetadataLanguage>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return vue.rechargementDeLOffre()->estFinie(); }, 60000));
    // Lets events already queued run before the menu is read.
    QCoreApplication::processEvents();
    EXPECT_EQ((QStringList{u"Anglais"_s, u"Français"_s, u"Allemand"_s, u"Espagnol"_s, u"Chinois simplifié"_s}),
        libelles(vue.menuDesLangues()));
    // The fallback to English was never written to the settings, so German becomes the selection
    // again as soon as it is offered.
    EXPECT_EQ(MetadataLanguage::allemand, vue.menuDesLangues()->selection().value<MetadataLanguage>());
    enregistrerInstantanes(vue, u"GenerationSettings"_s);
}
