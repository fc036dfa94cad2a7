// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Palette.h"

#include <QPalette>
#include <QWidget>

#include <array>

namespace {

// Turns colour names into QColor values through two constant tables indexed by the enumerators'
// numeric values, so a row and its enumerator must keep the same position. A named colour with an
// appearance takes the light or dark half of its row; the widget overload gets the appearance from
// apparenceDe and then follows the same path. The text colours bypass the tables: they start from
// the WindowText colour of the palette handed in and change at most its opacity.
struct Valeurs {
    int r, g, b;
    double alpha = 1.0;
};

struct Entree {
    Valeurs claire;
    Valeurs sombre;
};

// Only the accent row uses these two constants. The other green rows repeat the components, so a
// new green has to be entered there too.
constexpr Valeurs vert{15, 127, 18};
constexpr Valeurs vertSombre{47, 181, 52};

// In the order of CouleurDePalette.
constexpr std::array<Entree, 15> table{{
    {vert, vertSombre},                         // accent
    {{255, 255, 255}, {0, 0, 0}},               // surface
    {{250, 251, 250}, {11, 12, 11}},            // fond
    {{241, 244, 241}, {17, 19, 17}},            // fondSecondaire
    {{255, 255, 255}, {38, 43, 38}},            // fondDeControle
    {{15, 127, 18, 0.55}, {47, 181, 52, 0.60}}, // accentFort
    {{224, 230, 224}, {58, 65, 58}},            // bordure
    {{194, 204, 194}, {74, 82, 74}},            // poignee
    {{15, 127, 18, 0.13}, {47, 181, 52, 0.20}}, // accentDoux
    {{15, 127, 18, 0.09}, {47, 181, 52, 0.14}}, // accentSurvol
    {{8, 53, 8, 0.07}, {233, 237, 233, 0.07}},  // fondDeVignette
    {{43, 47, 43}, {43, 47, 43}},               // badgeNeutre
    {{15, 127, 18}, {15, 127, 18}},             // badgeVert
    {{168, 80, 12}, {168, 80, 12}},             // badgeOrange
    {{241, 244, 241}, {241, 244, 241}},         // texteDeBadge
}};

// The desktop's standard palette (GNOME's), in the order of CouleurSysteme.
constexpr std::array<Valeurs, 7> systeme{{
    {224, 27, 36},   // rouge
    {255, 120, 0},   // orange
    {246, 211, 45},  // jaune
    {51, 209, 122},  // vert
    {53, 132, 228},  // bleu
    {145, 65, 172},  // violet
    {119, 118, 123}, // gris
}};

QColor depuis(const Valeurs& v)
{
    return QColor::fromRgbF(float(v.r) / 255.0f, float(v.g) / 255.0f, float(v.b) / 255.0f, float(v.alpha));
}

} // namespace

namespace Palette {

QColor couleur(CouleurDePalette nom, Apparence apparence)
{
    // at() checks the index: an enumerator without a row throws std::out_of_range instead of
    // reading past the table.
    const Entree& e = table.at(static_cast<std::size_t>(nom));
    return depuis(apparence == Apparence::sombre ? e.sombre : e.claire);
}

QColor couleur(CouleurDePalette nom, const QWidget* widget)
{
    return couleur(nom, apparenceDe(widget));
}

QColor couleur(CouleurSysteme nom)
{
    return depuis(systeme.at(static_cast<std::size_t>(nom)));
}

QColor textePrincipal(const QPalette& palette)
{
    return palette.color(QPalette::WindowText);
}

QColor texteSecondaire(const QPalette& palette)
{
    return avecAlpha(palette.color(QPalette::WindowText), 0.55f);
}

QColor avecAlpha(QColor couleur, float alpha)
{
    // Replaces the alpha instead of scaling it: a colour at 0.5 given 0.3 ends at 0.3, not 0.15.
    couleur.setAlphaF(alpha);
    return couleur;
}

QColor texteTertiaire(const QPalette& palette)
{
    return avecAlpha(palette.color(QPalette::WindowText), 0.3f);
}

} // namespace Palette
