// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/JustifiedRows.h"

#include "Models/Records/Photo.h"
#include "platform/Memoire/PlacePrete.h"

#include <algorithm>
#include <cmath>

int dimensionsGeneration = 0;

namespace JustifiedRows {

QUuid Row::id() const
{
    return photos.isEmpty() ? QUuid() : photos.front()->identifier();
}

QList<Row> layout(
    const QList<std::shared_ptr<Photo>>& photos, double width, double targetHeight, double spacing, double inset)
{
    QList<double> aspects;
    aspects.reserve(photos.size());
    for (const auto& photo : photos)
        aspects.append(photo->aspectRatio());
    return layoutDepuis(photos, aspects, 0, width, targetHeight, spacing, inset, std::nullopt, {}).rows;
}

Suite layoutDepuis(const QList<std::shared_ptr<Photo>>& photos, const QList<double>& aspects, qsizetype debut,
    double width, double targetHeight, double spacing, double inset, std::optional<double> hauteurPrecedente,
    const std::function<bool(qsizetype)>& arreter, QList<Row> place)
{
    Suite suite;
    suite.rows = std::move(place);
    suite.rows.clear();
    QList<Row>& rows = suite.rows;
    suite.fin = photos.size();
    if (width <= 0 || targetHeight <= 0 || debut < 0 || debut >= photos.size() || aspects.size() != photos.size())
        return suite;

    // Room for the rows that the photos fill at the target height, and some more: a layout of
    // 100,000 photos does not grow its list of rows again and again.
    double largeurs = 0;
    for (qsizetype i = debut; i < photos.size(); ++i)
        largeurs += aspects[i] * targetHeight + 2 * inset + spacing;
    rows.reserve(qsizetype(largeurs / (width + spacing) * 1.25) + 8);

    // The height at which n photos whose aspects sum to `somme` fill the width.
    const auto hauteur
        = [&](qsizetype n, double somme) { return (width - spacing * double(n - 1) - 2 * inset * double(n)) / somme; };
    // The current row: photos[premiere] and the `nombre` - 1 after it.
    qsizetype premiere = debut;
    qsizetype nombre = 0;
    const auto fermer = [&](double h) {
        rows.push_back(Row{TrancheDePhotos(photos, premiere, nombre), std::max(h, hauteurMinimale)});
        premiere += nombre;
        nombre = 0;
    };
    // A row is about to start at `i`: true when the rows stop there.
    const auto arret = [&](qsizetype i) {
        if (i < photos.size() && arreter && arreter(i)) {
            suite.fin = i;
            return true;
        }
        return false;
    };

    double somme = 0;
    for (qsizetype i = debut; i < photos.size(); ++i) {
        const double a = aspects[i];
        const double h = hauteur(nombre + 1, somme + a);
        if (h < targetHeight && nombre > 0) {
            const double sans = hauteur(nombre, somme);
            if (std::abs(sans - targetHeight) < std::abs(h - targetHeight)) {
                fermer(sans);
                if (arret(i))
                    return suite;
                nombre = 1;
                somme = a;
                continue;
            }
        }
        ++nombre;
        somme += a;
        if (h <= targetHeight) {
            fermer(h);
            somme = 0;
            if (arret(i + 1))
                return suite;
        }
    }
    if (nombre > 0) {
        const double naturelle = hauteur(nombre, somme);
        const double reference = !rows.isEmpty() ? rows.back().height : hauteurPrecedente.value_or(targetHeight);
        fermer(std::min(reference, naturelle));
    }
    return suite;
}

std::shared_ptr<QList<Row>> placeDesLignes(qsizetype n)
{
    if (n < placeAPartirDe)
        return nullptr;
    return std::make_shared<QList<Row>>(placePrete<QList<Row>>(n / 2 + 8));
}

} // namespace JustifiedRows
