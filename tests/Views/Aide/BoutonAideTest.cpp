// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/BoutonAide.h"
#include "Views/Aide/LienLegal.h"
#include "Views/Aide/LiensLegaux.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"
#include "support/SousLInterface.h"

#include "Views/Kit/Survol.h"
#include "Views/support/Instantanes.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Etiquette = BoutonAide::Etiquette;

// Checks the help button on its own, without the main window: which label fits a width, how the
// pill is painted at rest and under the pointer, and what its menu offers. The button receives two
// callbacks, which here only add to counters, so a test can tell which entry ran. The interface is
// set to French before the button is built, as the expected texts are French. A last test, outside
// the fixture, sends a language change to the button and to the legal links.
struct UnBoutonAide : ::testing::Test {
    SousLInterface enFrancais{LangueInterface::francais};
    int tutoriels = 0;
    int formulaires = 0;
    BoutonAide bouton{[this] { ++tutoriels; }, [this] { ++formulaires; }};

    // The width the button needs to offer `largeur` to its label.
    static int pourUneEtiquetteDe(int largeur)
    {
        // Both margins count on each side, hence the factor of two.
        return largeur + 2 * (BoutonAide::margeHorizontale + BoutonAide::margeDeLEtiquette);
    }
};

TEST_F(UnBoutonAide, choosesTheFirstLabelThatFitsAndNeverCutsIt)
{
    // Widths are measured, not written down, because they depend on the font.
    const int complete = bouton.largeurDe(Etiquette::complete);
    const int courte = bouton.largeurDe(Etiquette::courte);
    EXPECT_EQ(BoutonAide::coteDeLIcone, bouton.largeurDe(Etiquette::icone));
    ASSERT_GT(complete, courte);
    EXPECT_EQ(u"Besoin d'aide ?"_s, BoutonAide::texteDe(Etiquette::complete));
    EXPECT_EQ(u"Aide"_s, BoutonAide::texteDe(Etiquette::courte));
    // Each threshold is tried exactly and one pixel below: a label that just fits is kept, and one
    // pixel less moves to the next shorter one. At 0 the icon remains.
    const struct {
        int offerte;
        Etiquette attendue;
    } cas[] = {
        {complete + 40, Etiquette::complete},
        {complete, Etiquette::complete},
        {complete - 1, Etiquette::courte},
        {courte, Etiquette::courte},
        {courte - 1, Etiquette::icone},
        {0, Etiquette::icone},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.offerte);
        EXPECT_EQ(c.attendue, bouton.etiquettePour(c.offerte));
        // Puts the same width through the real geometry, so the margins and the choice made on
        // resizing are checked too.
        bouton.resize(pourUneEtiquetteDe(c.offerte), bouton.sizeHint().height());
        EXPECT_EQ(c.attendue, bouton.etiquette());
    }
}

TEST_F(UnBoutonAide, drawsAPill36HighInsideItsMarginsAcrossTheWholeWidth)
{
    bouton.resize(248, bouton.sizeHint().height());
    disposer(bouton);
    EXPECT_EQ(56, bouton.height());
    // 12 on each side leaves 224 of the 248 pixels, and 10 + 36 + 10 gives the height of 56.
    EXPECT_EQ(QRect(12, 10, 248 - 24, 36), bouton.pastille());
    EXPECT_EQ(u"Tutoriel, ou nous écrire"_s, bouton.toolTip());

    // At rest the pill is the sheets' background; under the pointer, after 0.12 s, the pale green
    // under a 7 % veil of the text colour.
    const QPoint bord(bouton.pastille().left() + 8, bouton.pastille().center().y());
    const QColor fond = Palette::couleur(CouleurDePalette::surface, &bouton);
    EXPECT_TRUE(memeCouleur(fond, couleurA(rendu(bouton), bord)));
    entrer(bouton);
    EXPECT_TRUE(bouton.survol());
    // Waits on the animation's progress rather than for a fixed time; the long limit only matters
    // on a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bouton.avanceeDuSurvol() >= 1.0; }, 60000));
    // The layers are blended from the bottom up: the green over the background, then the veil over
    // that result.
    const QColor pale = melange(Palette::couleur(CouleurDePalette::accentDoux, &bouton), fond);
    const QColor voilee = melange(Palette::avecAlpha(Palette::textePrincipal(bouton.palette()), 0.07f), pale);
    EXPECT_TRUE(memeCouleur(voilee, couleurA(rendu(bouton), bord)));
    enregistrerInstantanes(bouton, u"BoutonAide-survol"_s);
    sortir(bouton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bouton.avanceeDuSurvol() <= 0.0; }, 60000));
    EXPECT_TRUE(memeCouleur(fond, couleurA(rendu(bouton), bord)));

    // The label in the accent green, centred in the pill.
    const Encre e = encreDans(rendu(bouton), bouton.pastille().adjusted(14, 4, -14, -4));
    // QRect::right() is the last pixel inside, so 1 is added to get the edge: 12 + 224 = 236,
    // where right() gives 235. The two gaps may differ by 2 pixels.
    EXPECT_LE(
        std::abs((e.boite.left() - bouton.pastille().left()) - (bouton.pastille().right() + 1 - e.boite.right())), 2.0);
    enregistrerInstantanes(bouton, u"BoutonAide"_s);
}

TEST_F(UnBoutonAide, offersTheTutorialAndTheFormInItsMenu)
{
    const QList<MenuSurgissant::Item> entrees = bouton.entreesDuMenu();
    ASSERT_EQ(2, entrees.size());
    EXPECT_EQ(u"Découvrir l'application"_s, entrees[0].titre);
    // A missing symbol becomes an empty string, so the comparison fails instead of reading an
    // empty optional.
    EXPECT_EQ(u"sparkles.rectangle.stack"_s, entrees[0].symbole.value_or(QString()));
    EXPECT_EQ(u"Signaler un problème ou une idée"_s, entrees[1].titre);
    EXPECT_EQ(u"envelope"_s, entrees[1].symbole.value_or(QString()));
    for (const auto& entree : entrees) {
        EXPECT_TRUE(entree.actif);
        EXPECT_FALSE(entree.coche);
        EXPECT_FALSE(entree.estSeparateur);
        EXPECT_FALSE(entree.estTitre);
        EXPECT_FALSE(Symboles::icone(*entree.symbole).isNull()) << entree.symbole->toStdString();
    }
    entrees[0].action();
    EXPECT_EQ(1, tutoriels);
    EXPECT_EQ(0, formulaires);
    entrees[1].action();
    EXPECT_EQ(1, formulaires);

    // Takes over from the fixture's French. The entries are built when asked for, so no event is
    // needed here.
    SousLInterface enAnglais(LangueInterface::anglais);
    EXPECT_EQ(u"Discover the application"_s, bouton.entreesDuMenu()[0].titre);
    EXPECT_EQ(u"Need help?"_s, BoutonAide::texteDe(Etiquette::complete));
}

} // namespace

namespace {

TEST(TheHelpFooter, followsAChangeOfTheInterfaceLanguage)
{
    SousLInterface enFrancais(LangueInterface::francais);
    BoutonAide bouton([] {}, [] {});
    LiensLegaux liens;
    liens.resize(400, liens.heightForWidth(400));
    disposer(liens);
    EXPECT_EQ(u"Mentions légales"_s, liens.lien(PageLegale::mentions)->text());

    SousLInterface enAllemand(LangueInterface::allemand);
    QEvent changement(QEvent::LanguageChange);
    // sendEvent delivers before it returns, so the event can live on the stack and the texts can
    // be read straight after.
    QCoreApplication::sendEvent(&bouton, &changement);
    QCoreApplication::sendEvent(&liens, &changement);
    EXPECT_EQ(u"Hilfe nötig?"_s, bouton.accessibleName());
    EXPECT_EQ(traduire(u"Tutoriel, ou nous écrire"_s), bouton.toolTip());
    EXPECT_EQ(u"Impressum"_s, liens.lien(PageLegale::mentions)->text());
    EXPECT_EQ(u"Datenschutz"_s, liens.lien(PageLegale::confidentialite)->text());
}

} // namespace
