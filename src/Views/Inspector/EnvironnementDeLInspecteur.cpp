// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EnvironnementDeLInspecteur.h"

#include "Library/Disque/CacheDesResolutions.h"
#include "platform/Bureau/AfficherDansLeFinder.h"

// Fills each action left empty in an environment taken by value and hands that environment back;
// an action already set is kept.
EnvironnementDeLInspecteur avecLesDefauts(EnvironnementDeLInspecteur environnement)
{
    if (!environnement.afficherDansLeFinder)
        environnement.afficherDansLeFinder = [](const QStringList& chemins) { ::afficherDansLeFinder(chemins); };
    if (!environnement.lireDpi)
        environnement.lireDpi = [](const QString& chemin) { return resolutionDuFichier(chemin); };
    // A caller may have assigned an empty function over the member's default, and invoking one
    // throws std::bad_function_call.
    if (!environnement.ouvrirApercu)
        environnement.ouvrirApercu = [](const std::shared_ptr<Photo>&) {};
    if (!environnement.renommerPhoto)
        environnement.renommerPhoto = [](const std::shared_ptr<Photo>&, const QString&) {};
    return environnement;
}
