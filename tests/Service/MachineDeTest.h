// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Reglages/AppSettings.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/ServeursDEnvoi.h"
#include "Service/SynchronisationDesReglages.h"
#include "platform/Defaults/UserDefaults.h"
#include "support/HorlogeFactice.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// One computer of the user: its own user defaults, settings, vault, server list, a clock the test
// moves, and its settings synchronisation, signed in with `jeton` to the service at `adresse`
// (signed out without a token). `relancer()` makes a new synchronisation on the same defaults,
// as a new launch of the program does.
struct MachineDeTest {
    explicit MachineDeTest(QUrl adresseDuService = {}, std::optional<QString> jetonDuCompte = std::nullopt)
        : adresse(std::move(adresseDuService)), jeton(std::move(jetonDuCompte))
    {
        relancer();
    }

    void relancer()
    {
        synchro.reset();
        synchro = std::make_unique<SynchronisationDesReglages>(
            defaults, settings, serveurs,
            [this]() -> std::optional<PVClient> {
                if (!jeton)
                    return std::nullopt;
                return PVClient{adresse, jeton, {}};
            },
            nullptr, horloge);
        synchro->demarrer();
    }

    // Moves the clock; a run it starts is awaited.
    void avancer(Horloge::Duree duree)
    {
        horloge.avancer(duree);
        attendreLaFinDeLaCourse();
    }
    void attendreLaFinDeLaCourse() const
    {
        if (!QTest::qWaitFor([this] { return !synchro->enCours(); }, 60000))
            qFatal("The settings synchronisation did not end its run");
    }

    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(QStringLiteral("defaults.json"))};
    AppSettings settings{defaults};
    CoffreEnMemoire coffre;
    ServeursDEnvoi serveurs{defaults, coffre};
    HorlogeFactice horloge;
    QUrl adresse;
    std::optional<QString> jeton;
    std::unique_ptr<SynchronisationDesReglages> synchro;
};
