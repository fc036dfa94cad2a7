// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Geocoder/Geocodeur.h"
#include "platform/Geocoder/IndexDesVilles.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Reverse geocoding over a table of cities: a position belongs to the nearest city, with that
// city's region and country.
//
// A table of towns knows nothing of coasts and borders, so the answer is "no place" wherever the
// nearest city could well be in another country than the position:
// - beyond `distanceMaximaleKm` of every city. Within it lie nearly all inhabited places (nine
//   cities of the table in ten have a neighbour within 50 km) and the waters just off a coast;
//   beyond it lie the open sea, the ice caps and islands missing from the table, where the
//   nearest city is often in another country (the Falkland Islands' is in Argentina, 700 km
//   away). When every city of the table is taken out in turn and looked up among the others, one
//   answer in six beyond 100 km names the wrong country;
// - when a city of another country is less than `rapportDeFrontiere` times as far as the nearest
//   one: the position lies near a border, on one side or the other. The same trial over the table
//   gives fewer than half as many wrong countries with this rule as without.
class GeocodeurDesVilles final : public Geocodeur {
public:
    // `table` is read once, on the first request.
    explicit GeocodeurDesVilles(std::function<std::vector<Ville>()> table);

    // One place, the nearest city's, with no sub-administrative area (the table has none);
    // `aucunResultat` far from every city, near a border, or for a position not on the Earth;
    // `echec` when the table is empty.
    [[nodiscard]] ReponseDuGeocodeur geocoderALEnvers(double latitude, double longitude) const override;

    static constexpr double distanceMaximaleKm = 100;
    static constexpr double rapportDeFrontiere = 2;

private:
    const IndexDesVilles& index() const;

    std::function<std::vector<Ville>()> m_table;
    mutable std::once_flag m_indexConstruit;
    mutable std::unique_ptr<const IndexDesVilles> m_index;
};
