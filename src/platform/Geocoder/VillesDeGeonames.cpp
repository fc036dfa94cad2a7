// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Geocoder/VillesDeGeonames.h"

#include <geonames.h>
#include <libintl.h>

#include <cmath>

namespace {

QString texte(const gchar* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

bool surLaTerre(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90
        && std::abs(longitude) <= 180;
}

} // namespace

std::vector<Ville> villesDeGeonames()
{
    // The library hands out its names through gettext, in the language of the process. Its
    // English names are the untranslated ones: pointing its text domain at a folder that holds
    // no catalogue keeps them. No other code of ours uses that domain.
    bindtextdomain("geonames", "/dev/null");

    const gint nombre = geonames_get_n_cities();
    std::vector<Ville> villes;
    villes.reserve(static_cast<std::size_t>(std::max(nombre, 0)));
    for (gint i = 0; i < nombre; ++i) {
        g_autoptr(GeonamesCity) ville = geonames_get_city(i);
        if (!ville) {
            continue;
        }
        Ville v{texte(geonames_city_get_name(ville)), texte(geonames_city_get_state(ville)),
            texte(geonames_city_get_country(ville)), texte(geonames_city_get_country_code(ville)),
            geonames_city_get_latitude(ville), geonames_city_get_longitude(ville)};
        if (!v.nom.isEmpty() && surLaTerre(v.latitude, v.longitude)) {
            villes.push_back(std::move(v));
        }
    }
    return villes;
}
