// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Palette.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace {

struct Valeurs {
    int r, g, b;
    double alpha = 1.0;
};

struct Entree {
    Valeurs claire;
    Valeurs sombre;
};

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

double lineaire(double canal)
{
    return canal <= 0.04045 ? canal / 12.92 : std::pow((canal + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * lineaire(c.redF()) + 0.7152 * lineaire(c.greenF()) + 0.0722 * lineaire(c.blueF());
}

QColor surLeFond(const QColor& couleur, const QColor& fond)
{
    const QColor dessus = couleur.toRgb();
    const QColor dessous = fond.toRgb();
    const double a = dessus.alphaF();
    const auto canal = [a](double haut, double bas) { return haut * a + bas * (1.0 - a); };
    return QColor::fromRgbF(float(canal(dessus.redF(), dessous.redF())),
        float(canal(dessus.greenF(), dessous.greenF())), float(canal(dessus.blueF(), dessous.blueF())));
}

QColor depuis(const Valeurs& v)
{
    return QColor::fromRgbF(float(v.r) / 255.0f, float(v.g) / 255.0f, float(v.b) / 255.0f, float(v.alpha));
}

} // namespace

namespace Palette {

QColor couleur(CouleurDePalette nom, Apparence apparence)
{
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
    // Faded a little less on a light window, where the faded text would not read at 4.5:1.
    return avecAlpha(palette.color(QPalette::WindowText), apparenceDe(palette) == Apparence::sombre ? 0.55f : 0.7f);
}

QColor avecAlpha(QColor couleur, float alpha)
{
    couleur.setAlphaF(alpha);
    return couleur;
}

QColor texteTertiaire(const QPalette& palette)
{
    return avecAlpha(palette.color(QPalette::WindowText), 0.3f);
}

} // namespace Palette

namespace Palette {

double contraste(const QColor& couleur, const QColor& fond)
{
    const QColor dessous = surLeFond(fond, Qt::white);
    const double a = luminance(surLeFond(couleur, dessous));
    const double b = luminance(dessous);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

} // namespace Palette

namespace {

// The colour `lisibleSur` finds, or nothing when the colour reads already. It depends only on the
// 16-bit components both colours are measured in, and the ratio.
std::optional<QColor> chercherLisible(const QColor& couleur, const QColor& fond, double rapport)
{
    const QColor dessous = surLeFond(fond, Qt::white);
    const QColor depart = surLeFond(couleur, dessous);
    if (Palette::contraste(depart, dessous) >= rapport)
        return std::nullopt;
    // Along the lightness of the same hue and saturation, away from the ground, in steps of 1/255.
    const bool versLeSombre = luminance(dessous) > 0.18;
    float teinte = 0, saturation = 0, clarte = 0, alpha = 0;
    depart.getHslF(&teinte, &saturation, &clarte, &alpha);
    for (int pas = 0; pas <= 255; ++pas) {
        const float l = std::clamp(clarte + (versLeSombre ? -1.0f : 1.0f) * float(pas) / 255.0f, 0.0f, 1.0f);
        // Measured as it is drawn: in whole 8-bit components.
        const QColor essai = QColor::fromRgb(QColor::fromHslF(teinte, saturation, l).rgb());
        if (Palette::contraste(essai, dessous) >= rapport)
            return essai;
    }
    return versLeSombre ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

namespace Palette {

QColor lisibleSur(const QColor& couleur, const QColor& fond, double rapport)
{
    if (!couleur.isValid() || !fond.isValid() || std::isnan(rapport)) {
        const std::optional<QColor> trouvee = chercherLisible(couleur, fond, rapport);
        return trouvee ? *trouvee : couleur;
    }
    // Paints ask for the same few pairs again and again; the search along the lightness costs up to
    // 256 contrast measures. Kept per thread, a few hundred pairs at most.
    using Cle = std::tuple<quint64, quint64, double>;
    thread_local std::map<Cle, std::optional<QColor>> connues;
    const Cle cle{couleur.toRgb().rgba64(), fond.toRgb().rgba64(), rapport};
    auto trouvee = connues.find(cle);
    if (trouvee == connues.end()) {
        if (connues.size() >= 512)
            connues.clear();
        trouvee = connues.emplace(cle, chercherLisible(couleur, fond, rapport)).first;
    }
    return trouvee->second ? *trouvee->second : couleur;
}

QColor bordureDeControle(const QWidget* widget, CouleurDePalette nom)
{
    // Against the control's inside, then against the window around it.
    const QColor controle = couleur(CouleurDePalette::fondDeControle, widget);
    const QColor interieur
        = lisibleSur(surLeFond(couleur(nom, widget), surLeFond(controle, Qt::white)), controle, contrasteDesSymboles);
    return lisibleSur(interieur, couleur(CouleurDePalette::fond, widget), contrasteDesSymboles);
}

QColor superposee(const QColor& dessus, const QColor& dessous)
{
    return surLeFond(dessus, surLeFond(dessous, Qt::white));
}

} // namespace Palette
