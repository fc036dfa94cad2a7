// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window with a styled field and another field to move the focus to.
struct Formulaire {
    QWidget fenetre;
    // The layout reparents the field to `fenetre`, so destroying the window deletes it. The same
    // holds for `autre`.
    QWidget* champ;
    QLineEdit* autre = new QLineEdit;
    StyleDeChamp* style;
    bool actif = false;

    explicit Formulaire(QWidget* champAStyler) : champ(champAStyler)
    {
        auto* colonne = new QVBoxLayout(&fenetre);
        colonne->addWidget(champ);
        colonne->addWidget(autre);
        // The 6 is the corner radius, read back through `rayon()` in the second test.
        style = StyleDeChamp::appliquer(champ, 6);
        // The pixel probes depend on this size: (100, 0) is the middle of the top edge, and (190,
        // 50) lies 10 points in from the right and bottom edges, clear of the text.
        champ->setFixedSize(200, 60);
        fenetre.show();
        QApplication::setActiveWindow(&fenetre);
        // Kept in a field because a fatal gtest assertion cannot be used in a constructor; the
        // test asserts it before relying on the focus.
        actif = QTest::qWaitForWindowActive(&fenetre);
    }

    // The border's colour halfway along the top edge, over the window's background.
    [[nodiscard]] QColor bordure() { return couleurA(champ->grab().toImage(), 100, 0); }
};

} // namespace

TEST(TheFieldStyle, turnsTheBorderToTheStrongAccentWhileTheFieldHasTheFocus)
{
    // Factories rather than widgets: each `Formulaire` deletes its field with its window, so every
    // appearance needs a fresh one.
    const std::pair<const char*, std::function<QWidget*()>> genres[] = {
        {"line edit", [] { return new QLineEdit(QStringLiteral("Paris")); }},
        {"text editor", [] { return new QPlainTextEdit(QStringLiteral("Paris")); }},
    };
    for (const auto apparence : {Apparence::claire, Apparence::sombre}) {
        AvecApparence a(apparence);
        const QColor controle = Palette::couleur(CouleurDePalette::fondDeControle, apparence);
        for (const auto& [nom, fabriquer] : genres) {
            SCOPED_TRACE(nom);
            Formulaire f(fabriquer());
            ASSERT_TRUE(f.actif);
            // Activating the window may already have given a field the focus, so it is moved away
            // to start from a known resting state.
            f.autre->setFocus();
            EXPECT_FALSE(f.style->actif());
            EXPECT_TRUE(memeCouleur(Palette::bordureDeControle(f.champ), f.bordure()));
            EXPECT_GE(contraste(f.bordure(), controle), 3.0);
            // Kept as a value, since `bordure()` grabs the field again at each call and will soon
            // give the focused colour.
            const QColor auRepos = f.bordure();
            // Inside: the control background, the field's own background left out.
            EXPECT_TRUE(memeCouleur(controle, couleurA(f.champ->grab().toImage(), 190, 50)));

            f.champ->setFocus();
            EXPECT_TRUE(f.style->actif());
            EXPECT_TRUE(memeCouleur(Palette::bordureDeControle(f.champ, CouleurDePalette::accentFort), f.bordure()));
            EXPECT_GE(contraste(f.bordure(), controle), 3.0);
            // The comparisons with the palette would also pass if both states shared one colour;
            // this one requires a visible difference.
            EXPECT_FALSE(memeCouleur(auRepos, f.bordure(), 20));

            // Losing the focus must bring the resting border back, or a field once visited would
            // stay accented.
            f.autre->setFocus();
            EXPECT_FALSE(f.style->actif());
            EXPECT_TRUE(memeCouleur(Palette::bordureDeControle(f.champ), f.bordure()));
        }
    }
}

TEST(TheFieldStyle, padsTheTextAndRoundsTheCornersInsideTheShape)
{
    AvecApparence claire(Apparence::claire);
    auto* ligne = new QLineEdit(QStringLiteral("Texte"));
    Formulaire f(ligne);
    // With Qt's own frame off, the line edit draws no second border inside the styled one.
    EXPECT_FALSE(ligne->hasFrame());
    EXPECT_EQ(QMargins(6, 4, 6, 4), ligne->textMargins());
    EXPECT_EQ(6, f.style->rayon());
    // The very corner lies outside the rounded shape: the window shows through.
    const QImage image = ligne->grab().toImage();
    EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::fond, Apparence::claire), image.pixelColor(0, 0), 6));
    enregistrerInstantanes(f.fenetre, QStringLiteral("StyleDeChamp"));
}
