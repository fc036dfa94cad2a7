// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Geocoder/IndexDesVilles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Places cities on the unit sphere and searches them through a k-d tree stored in a flat array.
// construire() reorders m_noeuds so that the middle element of each range splits it; chercher()
// and trouverDansLeRayon() compute the same middle to walk it, so the three must stay in step.
// Searches compare squared chords, and kilometres appear only at the public methods. Nodes refer
// to cities by index, so m_villes must keep its order.
constexpr double rayonTerrestreKm = 6371.0088; // mean radius (IUGG)

// Latitude 0, longitude 0 gives (1, 0, 0), longitude 90 on the equator gives (0, 1, 0), and the
// north pole gives (0, 0, 1), up to rounding.
void surLaSphere(double latitude, double longitude, double point[3])
{
    const double phi = latitude * std::numbers::pi / 180;
    const double lambda = longitude * std::numbers::pi / 180;
    point[0] = std::cos(phi) * std::cos(lambda);
    point[1] = std::cos(phi) * std::sin(lambda);
    point[2] = std::sin(phi);
}

// A chord c spans an angle of 2·asin(c/2): a squared chord of 2 is a quarter turn, about 10,008
// km. The cap at 1 matters for opposite points, where rounding could push the argument past 1 and
// make asin() return NaN.
double kmDepuisCorde(double corde2)
{
    return 2 * std::asin(std::min(1.0, std::sqrt(corde2) / 2)) * rayonTerrestreKm;
}

// The inverse of kmDepuisCorde(). The angle stops at half a turn, since beyond it the sine would
// shrink again and a larger radius would cover less.
double corde2DepuisKm(double km)
{
    const double angle = std::min(km / rayonTerrestreKm, std::numbers::pi);
    const double corde = 2 * std::sin(angle / 2);
    return corde * corde;
}

} // namespace

// The best city so far, shared by the whole recursion. The infinite start lets the first node
// visited win.
struct IndexDesVilles::Recherche {
    double point[3];
    double meilleure2 = std::numeric_limits<double>::infinity();
    std::int32_t ville = -1;
};

IndexDesVilles::IndexDesVilles(std::vector<Ville> villes) : m_villes(std::move(villes))
{
    m_noeuds.reserve(m_villes.size());
    for (std::size_t i = 0; i < m_villes.size(); ++i) {
        Noeud n{{}, static_cast<std::int32_t>(i), 0};
        surLaSphere(m_villes[i].latitude, m_villes[i].longitude, n.p);
        m_noeuds.push_back(n);
    }
    construire(0, m_noeuds.size());
}

void IndexDesVilles::construire(std::size_t debut, std::size_t fin)
{
    // A single node keeps axis 0, which is harmless because both its halves are empty.
    if (fin - debut < 2) {
        return;
    }
    // Split along the axis where the points of this range spread the most.
    double bas[3] = {2, 2, 2}, haut[3] = {-2, -2, -2};
    // The starting bounds of 2 and -2 lie outside the sphere's coordinates, so the first point
    // replaces them.
    for (std::size_t i = debut; i < fin; ++i) {
        for (int a = 0; a < 3; ++a) {
            bas[a] = std::min(bas[a], m_noeuds[i].p[a]);
            haut[a] = std::max(haut[a], m_noeuds[i].p[a]);
        }
    }
    std::uint8_t axe = 0;
    for (std::uint8_t a = 1; a < 3; ++a)
        if (haut[a] - bas[a] > haut[axe] - bas[axe])
            axe = a;
    const std::size_t milieu = debut + (fin - debut) / 2;
    // Afterwards nothing left of `milieu` is greater on this axis and nothing right of it is
    // smaller, though equal values may fall on either side. For a range of 5 starting at 0, the
    // node is at 2 and the halves are [0, 2) and [3, 5).
    std::nth_element(m_noeuds.begin() + debut, m_noeuds.begin() + milieu, m_noeuds.begin() + fin,
        [axe](const Noeud& a, const Noeud& b) { return a.p[axe] < b.p[axe]; });
    m_noeuds[milieu].axe = axe;
    construire(debut, milieu);
    construire(milieu + 1, fin);
}

void IndexDesVilles::chercher(std::size_t debut, std::size_t fin, Recherche& r) const
{
    if (debut >= fin) {
        return;
    }
    const std::size_t milieu = debut + (fin - debut) / 2;
    const Noeud& n = m_noeuds[milieu];
    const double* p = n.p;
    const double dx = r.point[0] - p[0], dy = r.point[1] - p[1], dz = r.point[2] - p[2];
    const double d2 = dx * dx + dy * dy + dz * dz;
    // On equal distances the lower table index wins, so the result does not depend on the order in
    // which the tree is visited.
    if (d2 < r.meilleure2 || (d2 == r.meilleure2 && n.ville < r.ville)) {
        r.meilleure2 = d2;
        r.ville = n.ville;
    }
    if (fin - debut == 1) {
        return;
    }
    // The sign tells which side of the splitting plane the position is on. Searching that half
    // first tends to shrink the best distance early, so that the other half can be skipped.
    const double ecart = r.point[n.axe] - p[n.axe];
    const bool gaucheDabord = ecart < 0;
    if (gaucheDabord)
        chercher(debut, milieu, r);
    else
        chercher(milieu + 1, fin, r);
    // The other half can only hold a nearer (or equally near) city when the splitting plane is
    // no farther than the best one found.
    if (ecart * ecart <= r.meilleure2) {
        if (gaucheDabord)
            chercher(milieu + 1, fin, r);
        else
            chercher(debut, milieu, r);
    }
}

std::optional<IndexDesVilles::Proche> IndexDesVilles::plusProche(double latitude, double longitude) const
{
    if (m_noeuds.empty()) {
        return std::nullopt;
    }
    Recherche r;
    surLaSphere(latitude, longitude, r.point);
    chercher(0, m_noeuds.size(), r);
    // A non-empty tree and finite coordinates ensure that r.ville has been set. The pointer leads
    // into m_villes, so it must not outlive the index.
    return Proche{&m_villes[static_cast<std::size_t>(r.ville)], kmDepuisCorde(r.meilleure2)};
}

bool IndexDesVilles::trouverDansLeRayon(std::size_t debut, std::size_t fin, const double point[3], double rayon2,
    const std::function<bool(const Ville&)>& retenue) const
{
    if (debut >= fin) {
        return false;
    }
    const std::size_t milieu = debut + (fin - debut) / 2;
    const Noeud& n = m_noeuds[milieu];
    const double* p = n.p;
    const double dx = point[0] - p[0], dy = point[1] - p[1], dz = point[2] - p[2];
    // The distance is tested first, so `retenue` is called only for cities inside the radius, and
    // the search stops at the first one it accepts.
    if (dx * dx + dy * dy + dz * dz < rayon2 && retenue(m_villes[static_cast<std::size_t>(n.ville)])) {
        return true;
    }
    const double ecart = point[n.axe] - p[n.axe];
    const bool gaucheDabord = ecart < 0;
    if (gaucheDabord ? trouverDansLeRayon(debut, milieu, point, rayon2, retenue)
                     : trouverDansLeRayon(milieu + 1, fin, point, rayon2, retenue)) {
        return true;
    }
    // The comparison is strict, unlike the one in chercher(), because a city exactly at the radius
    // does not count.
    return ecart * ecart < rayon2
        && (gaucheDabord ? trouverDansLeRayon(milieu + 1, fin, point, rayon2, retenue)
                         : trouverDansLeRayon(debut, milieu, point, rayon2, retenue));
}

bool IndexDesVilles::existeDansLeRayon(
    double latitude, double longitude, double rayonKm, const std::function<bool(const Ville&)>& retenue) const
{
    double point[3];
    surLaSphere(latitude, longitude, point);
    // The radius is converted once to a squared chord, the measure the tree compares. An empty
    // table gives an empty range, hence false.
    return trouverDansLeRayon(0, m_noeuds.size(), point, corde2DepuisKm(rayonKm), retenue);
}
