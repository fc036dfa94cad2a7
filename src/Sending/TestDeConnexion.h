// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/FabriquesDeDestination.h"
#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The test of a server being edited, with the record and secrets typed in the form: the whole
// chain a send uses (connection, listing of the remote folder, upload of a small probe file, size
// check, deletion of the probe), step by step. It changes no saved server, vault or library.
namespace TestDeConnexion {

struct Bilan {
    QStringList etapes;               // the steps that succeeded, translated, in order
    std::optional<QString> erreur;    // the failure that ended the test, translated
    std::optional<QString> empreinte; // the host-key fingerprint seen, for protocols that report one
    // The record had no fingerprint: only the host key was read (no credential sent, nothing
    // else tested). The form shows `empreinte`; once the user accepts it, it goes into the record
    // and the test runs again against that key.
    bool empreinteAAccepter = false;

    friend bool operator==(const Bilan&, const Bilan&) = default;
};

// Runs the test; never fails: every failure ends up in `erreur`. The local probe file is always
// removed; the remote one stays only when the test stopped between its upload and its deletion.
[[nodiscard]] QCoro::Task<Bilan> lancer(
    ServeurDEnvoi serveur, SecretsDuServeur secrets, const RegistreDeDestinations& registre = fabriquesDeDestination());

} // namespace TestDeConnexion
