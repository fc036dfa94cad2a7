// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include "Views/Kit/Bandeaux/ManualModeBanner.h"
#include "Views/Kit/Base/Logos.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Indicateurs/EmptyLibraryView.h"
#include "Views/support/Instantanes.h"

#include "Models/Langues/LangueInterface.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Each reason selects a title, a detail and a button text, while the symbol stays the same. The
// two callbacks have separate counters, so a banner that ran one in place of the other would be
// caught.
TEST(AManualModeBanner, saysWhyByReasonAndRunsItsTwoActions)
{
    // The lack of credits appears in two languages, which shows that the wording follows the
    // interface language as well as the reason.
    const struct {
        ManualModeBanner::Reason reason;
        LangueInterface langue;
        QString titre;
        QString detail;
        QString bouton;
    } cas[] = {
        {ManualModeBanner::Reason::notSignedIn, LangueInterface::francais, u"Mode saisie manuelle"_s,
            u"Aucun compte connecté : l'analyse automatique est désactivée. Tous les champs restent modifiables à la main."_s,
            u"Se connecter"_s},
        {ManualModeBanner::Reason::noCredits, LangueInterface::francais, u"Plus de crédits"_s,
            u"Votre solde est épuisé. L'application reste entièrement utilisable en saisie manuelle."_s,
            u"Acheter des crédits"_s},
        {ManualModeBanner::Reason::noCredits, LangueInterface::anglais, u"No credits left"_s,
            u"Your balance is used up. The application remains fully usable with manual entry."_s, u"Buy credits"_s},
    };
    for (const auto& c : cas) {
        // Set before the banner is built, since its texts are read straight after construction.
        // The setting is global and outlasts the turn of the loop.
        definirLangueCourante(c.langue);
        int configurations = 0;
        int fermetures = 0;
        ManualModeBanner bandeau(
            c.reason, [&] { ++configurations; }, [&] { ++fermetures; });
        EXPECT_EQ(c.titre, bandeau.titre()->text());
        EXPECT_EQ(c.detail, bandeau.detail()->text());
        EXPECT_EQ(c.bouton, bandeau.bouton()->text());
        EXPECT_EQ(u"hand.point.up.left.fill"_s, bandeau.symbole()->nom());
        bandeau.bouton()->click();
        // The main button must run its own action without also dismissing the banner, hence the
        // check that the other counter is still 0.
        EXPECT_EQ(1, configurations);
        EXPECT_EQ(0, fermetures);
        ASSERT_NE(nullptr, bandeau.boutonDeFermeture());
        // Looked up through traduire because the table holds no tooltip text and one of its rows
        // runs in English.
        EXPECT_EQ(traduire(u"Masquer ce bandeau"_s), bandeau.boutonDeFermeture()->toolTip());
        bandeau.boutonDeFermeture()->click();
        EXPECT_EQ(1, fermetures);
    }
    // Puts French back for the tests that follow in the same process, which expect French texts
    // without setting a language.
    definirLangueCourante(LangueInterface::francais);
}

TEST(AManualModeBanner, isTintedOrangeInBothAppearances)
{
    // Built once, outside the loop: the same banner must change its ground and its symbol when the
    // appearance changes, not only take the right colours at construction.
    ManualModeBanner bandeau(
        ManualModeBanner::Reason::notSignedIn, [] {}, [] {});
    // heightForWidth() gives -1 when the height does not depend on the width; the height of the
    // size hint is used in that case.
    bandeau.resize(720, bandeau.heightForWidth(720) > 0 ? bandeau.heightForWidth(720) : bandeau.sizeHint().height());
    QColor teinte = Palette::couleur(CouleurSysteme::orange);
    teinte.setAlphaF(0.12f);
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        AvecApparence dans(apparence);
        const QImage image = rendu(bandeau);
        // Read inside the loop, because the window colour under the 12 % tint differs between the
        // two appearances.
        const QColor fond = melange(teinte, QApplication::palette().color(QPalette::Window));
        EXPECT_TRUE(memeCouleur(fond, couleurA(image, 2, 2)));
        // The orange where it stands out 3:1 from the tinted ground (dark), else its nearest shade
        // that does.
        const QColor orange = Palette::couleur(CouleurSysteme::orange);
        EXPECT_TRUE(memeCouleur(
            Palette::lisibleSur(orange, fond, Palette::contrasteDesSymboles), bandeau.symbole()->couleurCourante()));
        // Measures the contrast directly. The assertion above takes its expected value from
        // lisibleSur, so by itself it would not notice that function returning too faint a shade.
        EXPECT_GE(contraste(bandeau.symbole()->couleurCourante(), fond), 3.0);
        // In the dark appearance the orange already reaches 3:1 and must come through unchanged;
        // in the light one a different shade is allowed.
        if (apparence == Apparence::sombre) {
            EXPECT_TRUE(memeCouleur(orange, bandeau.symbole()->couleurCourante()));
        }
    }
    enregistrerInstantanes(bandeau, u"ManualModeBanner"_s);
}

TEST(AnEmptyLibraryView, invitesToImportFromTheMiddleOfItsSpace)
{
    int importations = 0;
    EmptyLibraryView vue([&] { ++importations; });
    vue.resize(900, 600);
    // Showing the view makes Qt run its layout, on which the positions read below depend.
    vue.show();
    EXPECT_EQ(u"Aucune photo pour le moment"_s, vue.titre()->text());
    EXPECT_EQ(u"Déposez un dossier de photos dans la fenêtre, ou utilisez le bouton Importer.\nLes fichiers ne sont "
              u"pas copiés : Pictavo travaille directement sur vos originaux."_s,
        vue.explication()->text());
    EXPECT_EQ(u"Importer des photos"_s, vue.boutonImporter()->text());

    const auto symboles = vue.findChildren<Symbole*>();
    // Guards the calls to front() below, which need a list that is not empty, and makes sure the
    // symbol measured is the only one.
    ASSERT_EQ(1, symboles.size());
    EXPECT_EQ(84, symboles.front()->height());
    // The middle is at 450. QRect::center() rounds down to a whole pixel, so 0.5 is added: a part
    // 100 wide spans 400 to 499, its centre reads 449, and 449.5 is within the tolerance of 1.
    // geometry() is relative to the parent, so this assumes that the parts share the view's
    // coordinates.
    for (const QWidget* partie :
        std::initializer_list<const QWidget*>{symboles.front(), vue.titre(), vue.boutonImporter()})
        EXPECT_NEAR(vue.width() / 2.0, partie->geometry().center().x() + 0.5, 1.0);
    // Stacked in the middle of the height: as much room above the symbol as below the button.
    const int dessus = symboles.front()->geometry().top();
    // bottom() is the last row inside the button, hence the extra 1: a button whose bottom is 449
    // in a view 600 high leaves 600 - 449 - 1 = 150 rows free.
    const int dessous = vue.height() - vue.boutonImporter()->geometry().bottom() - 1;
    EXPECT_NEAR(dessus, dessous, 2);

    vue.boutonImporter()->click();
    EXPECT_EQ(1, importations);
    enregistrerInstantanes(vue, u"EmptyLibraryView"_s);
}

TEST(AnEmptyLibraryView, speaksTheInterfaceLanguage)
{
    // Chosen before the view is built, because the texts are read without any language change
    // event being sent.
    definirLangueCourante(LangueInterface::allemand);
    EmptyLibraryView vue([] {});
    EXPECT_EQ(u"Noch keine Fotos"_s, vue.titre()->text());
    EXPECT_EQ(u"Fotos importieren"_s, vue.boutonImporter()->text());
    // The translation must keep the line break that separates the two sentences of the
    // explanation.
    EXPECT_TRUE(vue.explication()->text().contains(u'\n'));
    definirLangueCourante(LangueInterface::francais);
}
