// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QFuture>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

class FileSerie;
class Geocodeur;

// The one object that asks the geocoder for the place of a GPS position. It keeps the places it
// found, keyed by the position written with two decimals, and starts its requests at least 1.2 s
// apart. Its requests run one at a time on a serial queue.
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

    // A service over `geocodeur` whose requests run on `requetes` once their slot has come on
    // `horloge`. Made, used for its waits and destroyed on the main thread; `horloge` outlives it.
    GeocodingService(std::shared_ptr<const Geocodeur> geocodeur, std::shared_ptr<FileSerie> requetes,
        Horloge& horloge = Horloge::systeme());
    ~GeocodingService();
    GeocodingService(const GeocodingService&) = delete;
    GeocodingService& operator=(const GeocodingService&) = delete;

    // The process-wide service over the system's geocoder, made on first use.
    [[nodiscard]] static GeocodingService& shared();

    // The place at a position. A cached position is answered at once, with no request. Otherwise
    // the lookup takes the next free request slot at once; an alarm on the main thread hands the
    // request to the serial queue when the slot comes, so the main loop must run meanwhile (await
    // the future, never block the main thread on it). Only a found place is cached. May be called
    // from any thread; never fails: failures are outcomes. Cancelling the future does not cancel
    // the request, whose place is still cached. Lookups still waiting for their slot when the
    // service goes are dropped: their futures end cancelled.
    [[nodiscard]] QFuture<Outcome> lookup(double latitude, double longitude);

    // The cache key of a position: latitude and longitude with two decimals, a point as decimal
    // separator whatever the locale, a minus sign for negative values ("45.76,-4.84"). A value
    // that rounds to zero is written "0.00" whatever its sign.
    [[nodiscard]] static QString cleDuCache(double latitude, double longitude);

private:
    struct Etat;
    struct Attentes;
    Horloge& m_horloge;
    std::shared_ptr<Etat> m_etat;         // shared with the requests on the queue
    std::shared_ptr<Attentes> m_attentes; // main thread; other threads reach it weakly
};
