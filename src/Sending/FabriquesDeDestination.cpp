// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/FabriquesDeDestination.h"

#include "Sending/ErreurDEnvoi.h"

#include <utility>

void RegistreDeDestinations::enregistrer(ProtocoleDEnvoi protocole, Fabrique fabrique)
{
    const std::scoped_lock garde(verrou);
    fabriques[static_cast<std::size_t>(protocole)] = std::move(fabrique);
}

bool RegistreDeDestinations::contient(ProtocoleDEnvoi protocole) const
{
    const std::scoped_lock garde(verrou);
    return static_cast<bool>(fabriques[static_cast<std::size_t>(protocole)]);
}

std::unique_ptr<Destination> RegistreDeDestinations::fabriquer(
    const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets) const
{
    Fabrique fabrique;
    {
        const std::scoped_lock garde(verrou);
        fabrique = fabriques[static_cast<std::size_t>(serveur.protocole)];
    }
    // The factory runs outside the lock: it may take its time, and may itself read the registry.
    if (!fabrique)
        throw ErreurDEnvoi::protocoleIndisponible(serveur.protocole);
    return fabrique(serveur, secrets);
}

RegistreDeDestinations& fabriquesDeDestination()
{
    // A function-local static is made once, even when two threads ask for it at the same time.
    static RegistreDeDestinations registre;
    return registre;
}

std::unique_ptr<Destination> fabriquerDestination(const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets)
{
    return fabriquesDeDestination().fabriquer(serveur, secrets);
}
