// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// What a reverse geocoder says of a position, in English. An empty text means the geocoder has
// nothing for that part.
struct Repere {
    QString localite;               // the town or city
    QString sousZoneAdministrative; // county, district, department
    QString zoneAdministrative;     // state, province, region
    QString pays;
    QString codePaysISO; // two upper-case letters
    friend bool operator==(const Repere&, const Repere&) = default;
};

enum class ErreurDeGeocodage : std::uint8_t {
    aucunResultat, // the geocoder knows no place at that position
    echec,         // the geocoder could not answer (its data is missing or unreadable...)
};

// The answer to one request: the places found, most relevant first, or why there are none.
struct ReponseDuGeocodeur {
    QList<Repere> reperes;
    std::optional<ErreurDeGeocodage> erreur;
};

// Turns a position into the place that holds it.
//
// Implementations are immutable once built and may be called from any thread at the same time.
class Geocodeur {
public:
    virtual ~Geocodeur();

    // The places at `latitude`, `longitude` (decimal degrees, WGS 84). A position that is not a
    // point of the Earth (not a number, latitude beyond ±90°, longitude beyond ±180°) gives
    // `aucunResultat`.
    [[nodiscard]] virtual ReponseDuGeocodeur geocoderALEnvers(double latitude, double longitude) const = 0;

    // The geocoder of the system: the nearest city of libgeonames' table, which it reads on its
    // first request.
    [[nodiscard]] static std::shared_ptr<const Geocodeur> systeme();
};
