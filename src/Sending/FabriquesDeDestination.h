// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Destination.h"
#include "Sending/ProtocoleDEnvoi.h"
#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>

// Which transfer protocol makes the destination of a server record. The process has one registry
// (fabriquesDeDestination()); the application registers the protocols at start-up, before any
// window exists, and tests may build registries of their own. Safe on any thread.
class RegistreDeDestinations {
public:
    // Builds an unconnected destination for a record and its secrets; opens no connection.
    using Fabrique = std::function<std::unique_ptr<Destination>(const ServeurDEnvoi&, const SecretsDuServeur&)>;

    // Adds the protocol's factory, replacing the one it had.
    void enregistrer(ProtocoleDEnvoi protocole, Fabrique fabrique);
    [[nodiscard]] bool contient(ProtocoleDEnvoi protocole) const;
    // A new, unconnected destination for the record's protocol. Throws
    // ErreurDEnvoi::protocoleIndisponible when no factory is registered for it.
    [[nodiscard]] std::unique_ptr<Destination> fabriquer(
        const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets) const;

private:
    mutable std::mutex verrou;
    std::array<Fabrique, tousLesCas<ProtocoleDEnvoi>().size()> fabriques;
};

// The registry of the process, made on first use.
[[nodiscard]] RegistreDeDestinations& fabriquesDeDestination();

// fabriquer() of the registry of the process.
[[nodiscard]] std::unique_ptr<Destination> fabriquerDestination(
    const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets);
