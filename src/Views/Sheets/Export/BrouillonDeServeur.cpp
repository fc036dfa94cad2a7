// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/BrouillonDeServeur.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::StringLiterals;

// Moves a draft to another protocol without losing a port the user chose, and words what a record
// still lacks.
void BrouillonDeServeur::changerDeProtocole(ProtocoleDEnvoi protocole)
{
    // Compared before the protocol is overwritten, since the old default is needed: 22 follows the
    // change, 2222 stays.
    if (serveur.port == portParDefaut(serveur.protocole))
        serveur.port = portParDefaut(protocole);
    serveur.protocole = protocole;
}

std::optional<QString> messageDeValidation(const ServeurDEnvoi& serveur)
{
    const QStringList manquants = serveur.elementsManquants();
    if (manquants.isEmpty())
        return std::nullopt;
    // A record without a name to show is quoted under the translated placeholder.
    const QString nom = serveur.nomAffiche().isEmpty() ? traduire(u"Nouveau serveur"_s) : serveur.nomAffiche();
    const QString separateur = langueCourante() == LangueInterface::chinois ? u"、"_s : u", "_s;
    return formaterTraduit(u"Il manque, pour « %@ » : %@."_s, {nom, manquants.join(separateur)});
}
