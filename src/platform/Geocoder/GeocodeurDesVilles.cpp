// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Geocoder/GeocodeurDesVilles.h"

#include <cmath>

// Answers a position in stages: impossible coordinates are refused, the nearest city is looked up
// in an index built on first use, and that city is then dropped if it is too far or if a foreign
// one is comparably close.
GeocodeurDesVilles::GeocodeurDesVilles(std::function<std::vector<Ville>()> table) : m_table(std::move(table)) {}

const IndexDesVilles& GeocodeurDesVilles::index() const
{
    // Threads that arrive during the first build wait for it. If the table throws, the flag stays
    // unset and the next request tries again.
    std::call_once(m_indexConstruit, [this] { m_index = std::make_unique<const IndexDesVilles>(m_table()); });
    return *m_index;
}

ReponseDuGeocodeur GeocodeurDesVilles::geocoderALEnvers(double latitude, double longitude) const
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 || std::abs(longitude) > 180) {
        return {{}, ErreurDeGeocodage::aucunResultat};
    }
    const auto proche = index().plusProche(latitude, longitude);
    if (!proche) {
        return {{}, ErreurDeGeocodage::echec};
    }
    const Ville& ville = *proche->ville;
    // With the nearest city at 30 km, a city of another country closer than 60 km makes the answer
    // `aucunResultat`.
    if (proche->distanceKm > distanceMaximaleKm
        || index().existeDansLeRayon(latitude, longitude, rapportDeFrontiere * proche->distanceKm,
            [&ville](const Ville& autre) { return autre.codePays != ville.codePays; })) {
        return {{}, ErreurDeGeocodage::aucunResultat};
    }
    return {{Repere{ville.nom, {}, ville.region, ville.pays, ville.codePays}}, std::nullopt};
}
