// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/JustifiedRows.h"

#include "Models/Records/Photo.h"

#include <algorithm>
#include <cmath>

int dimensionsGeneration = 0;

namespace JustifiedRows {

QList<Row> layout(
    const QList<std::shared_ptr<Photo>>& photos, double width, double targetHeight, double spacing, double inset)
{
    QList<Row> rows;
    if (width <= 0 || targetHeight <= 0 || photos.isEmpty())
        return rows;

    // The height at which n photos whose aspects sum to `somme` fill the width.
    const auto hauteur
        = [&](qsizetype n, double somme) { return (width - spacing * double(n - 1) - 2 * inset * double(n)) / somme; };
    const auto fermer = [&](QList<std::shared_ptr<Photo>>& courante, double h) {
        const QUuid id = courante.front()->identifier();
        rows.push_back(Row{id, std::exchange(courante, {}), std::max(h, hauteurMinimale)});
    };

    QList<std::shared_ptr<Photo>> courante;
    double somme = 0;
    for (const auto& photo : photos) {
        const double a = photo->aspectRatio();
        const double h = hauteur(courante.size() + 1, somme + a);
        if (h < targetHeight && !courante.isEmpty()) {
            const double sans = hauteur(courante.size(), somme);
            if (std::abs(sans - targetHeight) < std::abs(h - targetHeight)) {
                fermer(courante, sans);
                courante.push_back(photo);
                somme = a;
                continue;
            }
        }
        courante.push_back(photo);
        somme += a;
        if (h <= targetHeight) {
            fermer(courante, h);
            somme = 0;
        }
    }
    if (!courante.isEmpty()) {
        const double naturelle = hauteur(courante.size(), somme);
        const double reference = rows.isEmpty() ? targetHeight : rows.back().height;
        fermer(courante, std::min(reference, naturelle));
    }
    return rows;
}

} // namespace JustifiedRows
