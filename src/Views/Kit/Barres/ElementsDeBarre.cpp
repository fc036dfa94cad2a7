// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Barres/ElementsDeBarre.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QFontMetricsF>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* proprieteDuCentre = "centreDeLaRecherche";

struct EntreeDuCache {
    QString cle;
    double largeur = 0;
};

// One entry for the process, main thread only.
std::optional<EntreeDuCache>& cacheDeLaLargeur()
{
    static std::optional<EntreeDuCache> cache;
    return cache;
}

} // namespace

QWidget* VerreDeBarre(QWidget* groupe)
{
    return groupe;
}

QWidget* SansZoneDeTitre(QWidget* contenu)
{
    return contenu;
}

double centreDeLaRecherche(const QWidget& vue)
{
    const QVariant guide = vue.property(proprieteDuCentre);
    return guide.isValid() ? guide.toDouble() : vue.width() * 0.5;
}

void setCentreDeLaRecherche(QWidget& vue, double position)
{
    vue.setProperty(proprieteDuCentre, position);
}

double largeurDeCoteDeBarre()
{
    const QString cle = traduire(u"Importer"_s) + traduire(u"Retirer"_s);
    auto& cache = cacheDeLaLargeur();
    if (cache && cache->cle == cle)
        return cache->largeur;

    const QFontMetricsF mesures(police(StyleDeTexte::body));
    double plusLarge = 0;
    for (const auto& titre : {u"Importer"_s, u"Analyser"_s, u"Traduire"_s, u"Exporter"_s, u"Retirer"_s})
        plusLarge = std::max(plusLarge, std::ceil(mesures.horizontalAdvance(traduire(titre))) + 14);
    const double largeur = plusLarge + 190 + 8;
    cache = EntreeDuCache{cle, largeur};
    return largeur;
}
