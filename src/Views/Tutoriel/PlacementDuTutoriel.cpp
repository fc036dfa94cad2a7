// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/PlacementDuTutoriel.h"

#include <algorithm>

namespace PlacementDuTutoriel {

// Works out the overlay's geometry from sizes and rectangles alone, without any state. The result
// of `surbrillance` feeds both `cheminDAssombrissement` and `positionDeLaCarte`, while
// `tailleDeLApercu` gives the size that `echelleDeLApercu` fits into the overlay.
std::optional<QRectF> surbrillance(std::optional<EtapeTutoriel> etape, std::optional<QRectF> ancre, QSizeF taille)
{
    if (!etape || Tutoriel::estEtapeDeBarre(*etape) || !ancre)
        return std::nullopt;
    const QRectF& r = *ancre;
    // The comparisons are negated so that a NaN coordinate also gives no highlight.
    if (!(r.width() > 1) || !(r.height() > 1) || !(r.bottom() > 0) || !(r.top() < taille.height()))
        return std::nullopt;
    return r.adjusted(-4, -4, 4, 4);
}

QPainterPath cheminDAssombrissement(QSizeF taille, std::optional<QRectF> trou)
{
    QPainterPath chemin;
    chemin.setFillRule(Qt::OddEvenFill);
    chemin.addRect(QRectF(QPointF(0, 0), taille));
    if (trou)
        chemin.addRoundedRect(*trou, 10, 10);
    return chemin;
}

QPointF positionDeLaCarte(
    EtapeTutoriel etape, std::optional<QRectF> trou, std::optional<QRectF> cadreDeBarre, QSizeF taille)
{
    const double W = taille.width();
    const double H = taille.height();
    // In an overlay too narrow for the card and its margins, the inner `max` keeps the bound at 16
    // instead of letting it go negative. With W = 1000, x is at most 654.
    const auto borner = [W](double x) { return std::min(x, std::max(W - largeurDeCarte - marge, marge)); };
    if (Tutoriel::estEtapeDeBarre(etape) && cadreDeBarre)
        return {borner(std::max(cadreDeBarre->center().x() - largeurDeCarte / 2, marge)), marge};
    if (!trou)
        return {borner(std::max((W - largeurDeCarte) / 2, marge)), std::max((H - hauteurDeCarte) / 2, marge)};
    // Above 55 % of the height the card goes beside the hole, on the right if it fits. With W =
    // 1000 and a right edge at 700, 712 + 330 + 16 = 1058 is too wide, so it goes left.
    if (trou->height() > 0.55 * H) {
        double x = trou->right() + ecartALaCible;
        if (x + largeurDeCarte + marge > W)
            x = trou->left() - largeurDeCarte - ecartALaCible;
        return {borner(std::max(x, marge)), std::max((H - hauteurDeCarte) / 2, marge)};
    }
    double y = trou->bottom() + ecartALaCible;
    // With H = 800 and a hole from 500 to 600, 612 + 215 + 16 = 843 is too low, so y becomes 500 -
    // 215 - 12 = 273.
    if (y + hauteurDeCarte + marge > H)
        y = std::max(trou->top() - hauteurDeCarte - ecartALaCible, marge);
    return {borner(std::max(trou->center().x() - largeurDeCarte / 2, marge)), y};
}

double echelleDeLApercu(QSizeF apercu, QSizeF taille)
{
    if (apercu.width() <= 0 || apercu.height() <= 0)
        return echelleMinimale;
    const double enLargeur = (taille.width() - largeurDeColonne - 64 - 36) / apercu.width();
    const double enHauteur = (taille.height() - 32 - 36) / apercu.height();
    // A 760 × 600 preview in a 1000 × 700 overlay gives 560 / 760 = 0.74 across and 632 / 600 =
    // 1.05 down, so the scale is 0.74.
    return std::max(std::min({enLargeur, enHauteur, 1.0}), echelleMinimale);
}

QSize tailleDeLApercu(ApercuTutoriel apercu)
{
    switch (apercu) {
    case ApercuTutoriel::analyse: return {560, 560};
    case ApercuTutoriel::traduction: return {560, 520};
    case ApercuTutoriel::export_: return {600, 560};
    default: return {760, 600};
    }
}

} // namespace PlacementDuTutoriel
