// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/support/Instantanes.h"

#include "Models/Langues/LangueInterface.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Exercises a drop-down control built from a current value, a list of value and label pairs and a
// flag for spanning its row, together with the hoverable menu chrome. The helpers supply three
// languages and read a menu's actions back as plain lists, so a test can compare a whole menu in
// one expectation. The tests click, trigger actions or send enter and leave events, then check the
// label, the signals, the geometry and rendered pixels. Where colours are sampled, an appearance
// guard is created before the widgets and stays in scope until the rendering is done.
QList<ChoixDeMenu> langues()
{
    return MenuDeroulant::choixDe<LangueInterface>({{LangueInterface::francais, QStringLiteral("Français")},
        {LangueInterface::anglais, QStringLiteral("English")}, {LangueInterface::allemand, QStringLiteral("Deutsch")}});
}

// Gives one entry per action in menu order, so comparing with an exact list also proves that the
// menu holds nothing besides its choices.
QList<bool> coches(QMenu* menu)
{
    QList<bool> etats;
    for (const QAction* action : menu->actions())
        etats << action->isChecked();
    return etats;
}

QStringList titres(QMenu* menu)
{
    QStringList t;
    for (const QAction* action : menu->actions())
        t << action->text();
    return t;
}

} // namespace

TEST(ADropDown, opensOnAClickWithTheCurrentValueCheckedAndWritesARealChangeOnce)
{
    MenuDeroulant menu(QVariant::fromValue(LangueInterface::anglais), langues(), false);
    // Attached before the first click, so its count covers every write made in the test.
    QSignalSpy ecritures(&menu, &MenuDeroulant::selectionModifiee);
    disposer(menu);
    EXPECT_EQ(QStringLiteral("English"), menu.etiquette()->texte());

    QTest::mouseClick(&menu, Qt::LeftButton, {}, QPoint(1, 1)); // the padding answers too
    QMenu* ouvert = menu.menuOuvert();
    ASSERT_NE(nullptr, ouvert);
    EXPECT_EQ((QStringList{QStringLiteral("Français"), QStringLiteral("English"), QStringLiteral("Deutsch")}),
        titres(ouvert));
    EXPECT_EQ((QList<bool>{false, true, false}), coches(ouvert));

    ouvert->actions()[1]->trigger(); // the checked item: nothing is written
    EXPECT_EQ(0, ecritures.size());
    EXPECT_EQ(QVariant::fromValue(LangueInterface::anglais), menu.selection());

    // Index 2 is German, which differs from the current English, so this trigger does write. The
    // menu is requested again afterwards to see the check move.
    menu.construireMenu()->actions()[2]->trigger();
    ASSERT_EQ(1, ecritures.size());
    EXPECT_EQ(LangueInterface::allemand, ecritures[0][0].value<LangueInterface>());
    EXPECT_EQ(QStringLiteral("Deutsch"), menu.etiquette()->texte());
    EXPECT_EQ((QList<bool>{false, false, true}), coches(menu.construireMenu()));
}

TEST(ADropDown, showsAnEmptyLabelAndNoCheckForAValueNotAmongItsChoices)
{
    // Each case gives the expected label and checks. When two choices carry the same value "b",
    // both are checked and the label comes from the first, "Premier".
    const struct {
        const char* cas;
        QVariant selection;
        QList<ChoixDeMenu> choix;
        QString libelle;
        QList<bool> coches;
    } cas[] = {
        {"unknown value", QVariant::fromValue(LangueInterface::chinois), langues(), QString(), {false, false, false}},
        {"no choices", QVariant::fromValue(LangueInterface::anglais), {}, QString(), {}},
        {"equal values", QStringLiteral("b"),
            {{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("b"), QStringLiteral("Premier")},
                {QStringLiteral("b"), QStringLiteral("Second")}},
            QStringLiteral("Premier"), {false, true, true}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        MenuDeroulant menu(c.selection, c.choix, false);
        EXPECT_EQ(c.libelle, menu.etiquette()->texte());
        EXPECT_EQ(c.coches, coches(menu.construireMenu()));
    }
}

TEST(ADropDown, isAsWideAsItsLabelOrSpansTheRowWithTheChevronAtTheEnd)
{
    AvecApparence claire(Apparence::claire);
    QWidget rangee;
    auto* ligne = new QHBoxLayout(&rangee);
    // Without margins, the two widths and the spacing between them add up to exactly 500.
    ligne->setContentsMargins(0, 0, 0, 0);
    auto* compact = new MenuDeroulant(QVariant::fromValue(LangueInterface::francais), langues(), false);
    auto* large = new MenuDeroulant(QVariant::fromValue(LangueInterface::francais), langues(), true);
    ligne->addWidget(compact);
    ligne->addWidget(large);
    rangee.resize(500, 40);
    disposer(rangee);

    const QFontMetrics fm(compact->etiquette()->font());
    const int chevron = compact->etiquette()->coteDuChevron();
    // Left padding 8, text, gap 6, chevron, right padding 7: a text 50 wide with a chevron of 10
    // gives 81.
    EXPECT_EQ(8 + fm.horizontalAdvance(QStringLiteral("Français")) + 6 + chevron + 7, compact->width());
    EXPECT_EQ(8, compact->etiquette()->x());
    EXPECT_EQ(QStringLiteral("Français"), compact->etiquette()->texteMontre());
    EXPECT_EQ(500 - compact->width() - ligne->spacing(), large->width());
    // QRect::right() is x + width - 1, hence the + 1 to get the true edge, which stops 7 short of
    // the control's.
    EXPECT_EQ(large->width() - 7, large->etiquette()->geometry().right() + 1);

    // Resting look: control background inside, border at the edge; the chevron in the accent.
    const QImage image = rendu(*large);
    EXPECT_TRUE(memeCouleur(
        Palette::couleur(CouleurDePalette::fondDeControle, Apparence::claire), couleurA(image, large->width() / 2, 1)));
    EXPECT_TRUE(memeCouleur(Palette::bordureDeControle(large), couleurA(image, large->width() / 2, 0)));
    const QColor accent = Palette::couleur(CouleurDePalette::accent, Apparence::claire);
    bool chevronVert = false;
    // Scans the columns reserved for the chevron until one pixel is close to the accent; the
    // tolerance of 10 allows for blended edges.
    for (int x = large->width() - 7 - chevron; x < large->width() - 7 && !chevronVert; ++x)
        for (int y = 0; y < large->height() && !chevronVert; ++y)
            chevronVert = memeCouleur(accent, couleurA(image, x, y), 10);
    EXPECT_TRUE(chevronVert);
    enregistrerInstantanes(rangee, QStringLiteral("MenuDeroulant"));
}

TEST(ADropDown, cutsALongLabelOnOneLine)
{
    const QString longue(200, QLatin1Char('m'));
    MenuDeroulant menu(1, {{1, longue}}, false);
    menu.setMaximumWidth(120);
    // The height comes from the size hint so that the later check shows the long label did not
    // wrap onto a second line.
    menu.resize(120, menu.sizeHint().height());
    disposer(menu);
    EXPECT_EQ(120, menu.width());
    EXPECT_EQ(menu.sizeHint().height(), menu.height());
    EXPECT_LT(menu.minimumSizeHint().width(), 120);
    // U+2026 is the ellipsis; texteMontre() is the text as cut for display.
    EXPECT_TRUE(menu.etiquette()->texteMontre().endsWith(QChar(0x2026)));
    EXPECT_LT(menu.etiquette()->texteMontre().size(), 40);
}

TEST(TheMenuChrome, lightsUpUnderThePointerAndPushesTheArrowCursorOncePerEntry)
{
    AvecApparence claire(Apparence::claire);
    ChromeDeMenu chrome;
    chrome.resize(80, 24);
    disposer(chrome);
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&chrome, &entree);
    EXPECT_TRUE(chrome.survole());
    // overrideCursor() is null when no override is set, so this must hold before the shape is
    // read.
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::ArrowCursor, QApplication::overrideCursor()->shape());
    const QColor survol = melange(Palette::couleur(CouleurDePalette::accentSurvol, Apparence::claire),
        Palette::couleur(CouleurDePalette::fond, Apparence::claire));
    EXPECT_TRUE(memeCouleur(survol, couleurA(rendu(chrome), 40, 12)));

    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(&chrome, &sortie);
    EXPECT_FALSE(chrome.survole());
    // Null again means that one leave undid everything the entry pushed; a leftover override would
    // impose the arrow on the whole application.
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    EXPECT_TRUE(memeCouleur(
        Palette::couleur(CouleurDePalette::fondDeControle, Apparence::claire), couleurA(rendu(chrome), 40, 12)));
}
