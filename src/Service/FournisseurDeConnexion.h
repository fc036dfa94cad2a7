// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// The provider of a web sign-in; its word names the service paths of the start and the exchange.
enum class FournisseurDeConnexion : std::uint8_t { google, apple };

// "google" or "apple".
[[nodiscard]] inline QString rawValue(FournisseurDeConnexion fournisseur)
{
    return fournisseur == FournisseurDeConnexion::google ? QStringLiteral("google") : QStringLiteral("apple");
}
