// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QGuiApplication>

#include <array>

namespace {

struct Style {
    double taille; // on a body of 13
    QFont::Weight poids;
};

// In the order of StyleDeTexte.
constexpr std::array<Style, 11> styles{{
    {26, QFont::Normal},   // largeTitle
    {22, QFont::Normal},   // title
    {17, QFont::Normal},   // title2
    {15, QFont::Normal},   // title3
    {13, QFont::DemiBold}, // headline
    {13, QFont::Normal},   // body
    {12, QFont::Normal},   // callout
    {11, QFont::Normal},   // subheadline
    {10, QFont::Normal},   // footnote
    {10, QFont::Normal},   // caption
    {10, QFont::Normal},   // caption2
}};

} // namespace

QFont policeDepuis(const QFont& base, StyleDeTexte style, std::optional<QFont::Weight> poids)
{
    const Style& s = styles.at(static_cast<std::size_t>(style));
    const double facteur = s.taille / 13.0;
    QFont f = base;
    if (base.pointSizeF() > 0)
        f.setPointSizeF(base.pointSizeF() * facteur);
    else
        f.setPixelSize(qMax(1, qRound(base.pixelSize() * facteur)));
    f.setWeight(poids.value_or(s.poids));
    return f;
}

QFont police(StyleDeTexte style, std::optional<QFont::Weight> poids)
{
    return policeDepuis(QGuiApplication::font(), style, poids);
}
