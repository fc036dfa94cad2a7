// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

class Echeancier;
class Geocodeur;

// The one object that asks the geocoder for the place of a GPS position. It keeps the places it
// found, keyed by the position written with two decimals, and starts its requests at least 1.2 s
// apart. Its requests run in a serial context of their own.
class GeocodingService {
public:
    struct Place {
        QString city;
        QString region;
        QString country;
        QString countryCode;
        QString department;
        friend bool operator==(const Place&, const Place&) = default;
    };

    struct Outcome {
        enum class Cas : std::uint8_t {
            found,            // a place with a city, a region or a country
            noResult,         // the geocoder answered but gave no usable place
            temporaryFailure, // the geocoder failed; asking again later may work
        };
        Cas cas = Cas::noResult;
        Place place; // the place found; empty unless `cas` is `found`

        [[nodiscard]] static Outcome found(Place place) { return {Cas::found, std::move(place)}; }
        [[nodiscard]] static Outcome noResult() { return {Cas::noResult, {}}; }
        [[nodiscard]] static Outcome temporaryFailure() { return {Cas::temporaryFailure, {}}; }
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    static constexpr std::chrono::milliseconds intervalle{1200};

    // A service over `geocodeur` whose requests run in `contexte`, at its moments.
    GeocodingService(std::shared_ptr<const Geocodeur> geocodeur, std::shared_ptr<Echeancier> contexte);
    GeocodingService(const GeocodingService&) = delete;
    GeocodingService& operator=(const GeocodingService&) = delete;

    // The process-wide service over the system's geocoder, made on first use.
    [[nodiscard]] static GeocodingService& shared();

    // The place at a position. A cached position is answered at once, with no request. Otherwise
    // the lookup takes the next free request slot at once, then its request starts in the
    // service's context when the slot comes; only a found place is cached. May be called from any
    // thread; never fails: failures are outcomes. Cancelling the future does not cancel the
    // request, whose place is still cached.
    [[nodiscard]] QFuture<Outcome> lookup(double latitude, double longitude);

    // The cache key of a position: latitude and longitude with two decimals, a point as decimal
    // separator whatever the locale, a minus sign for negative values ("45.76,-4.84"). A value
    // that rounds to zero is written "0.00" whatever its sign.
    [[nodiscard]] static QString cleDuCache(double latitude, double longitude);

private:
    struct Etat;
    std::shared_ptr<Etat> m_etat;
    std::shared_ptr<Echeancier> m_contexte;
};
