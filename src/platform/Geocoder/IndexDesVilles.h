// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One city of a geocoding table.
struct Ville {
    QString nom;
    QString region;
    QString pays;
    QString codePays;
    double latitude = 0;
    double longitude = 0;
};

// Finds the city nearest to a position on the sphere, by great-circle distance.
//
// The cities are points on the unit sphere in a k-d tree: the straight-line (chord) distance
// between two such points grows with their great-circle distance, so the nearest point in space is
// the nearest along the Earth's surface, across the date line and over the poles alike. Built once,
// then read-only: any number of threads may search it at the same time.
class IndexDesVilles {
public:
    explicit IndexDesVilles(std::vector<Ville> villes);

    struct Proche {
        const Ville* ville = nullptr;
        double distanceKm = 0;
    };

    // The nearest city (the first one of the table among cities at the same distance), or
    // nothing for an empty table.
    [[nodiscard]] std::optional<Proche> plusProche(double latitude, double longitude) const;

    // Whether some city for which `retenue` holds lies closer than `rayonKm`.
    [[nodiscard]] bool existeDansLeRayon(
        double latitude, double longitude, double rayonKm, const std::function<bool(const Ville&)>& retenue) const;

private:
    struct Noeud {
        double p[3]; // the city on the unit sphere
        std::int32_t ville;
        std::uint8_t axe;
    };
    struct Recherche;

    void construire(std::size_t debut, std::size_t fin);
    void chercher(std::size_t debut, std::size_t fin, Recherche& recherche) const;
    bool trouverDansLeRayon(std::size_t debut, std::size_t fin, const double point[3], double rayon2,
        const std::function<bool(const Ville&)>& retenue) const;

    std::vector<Ville> m_villes;
    std::vector<Noeud> m_noeuds; // the tree: each range's median is its node, halves left and right
};
