// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"

// One server being edited in the servers sheet: its record and its secrets, held in memory until
// the save. Identified by the record's identifier.
struct BrouillonDeServeur {
    ServeurDEnvoi serveur;
    SecretsDuServeur secrets;

    [[nodiscard]] const QUuid& id() const { return serveur.id; }

    // Writes a new protocol: a port still at the current protocol's default takes the new one's
    // default (22 → 21, 21 → 443); any other port stays. Nothing else changes.
    void changerDeProtocole(ProtocoleDEnvoi protocole);

    friend bool operator==(const BrouillonDeServeur&, const BrouillonDeServeur&) = default;
};

// "Il manque, pour « Studio » : l'adresse du serveur, le nom d'utilisateur." for a record that
// lacks something (the items joined by "、" in Chinese); none for a complete one.
[[nodiscard]] std::optional<QString> messageDeValidation(const ServeurDEnvoi& serveur);
