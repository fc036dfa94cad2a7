// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Geocoder/Geocodeur.h"

#include "platform/Geocoder/GeocodeurDesVilles.h"
#include "platform/Geocoder/VillesDeGeonames.h"

// Hands out one shared geocoder for the whole process, built on the first call; C++ makes that
// initialisation happen once even when threads race.
Geocodeur::~Geocodeur() = default;

std::shared_ptr<const Geocodeur> Geocodeur::systeme()
{
    static const auto geocodeur = std::make_shared<const GeocodeurDesVilles>(villesDeGeonames);
    return geocodeur;
}
