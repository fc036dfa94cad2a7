// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/CoffreDuTrousseau.h"

#include "platform/Texte/IdentifiantEnMajuscules.h"

#include <utility>

using namespace Qt::StringLiterals;

CoffreDuTrousseau& CoffreDuTrousseau::shared()
{
    static CoffreDuTrousseau coffre(u"com.pictavo.metadata.serveurs"_s);
    return coffre;
}

CoffreDuTrousseau::CoffreDuTrousseau(QString service) : trousseau(std::move(service)) {}

std::optional<SecretsDuServeur> CoffreDuTrousseau::lire(const QUuid& id)
{
    try {
        const std::optional<QByteArray> json = trousseau.lire(identifiantEnMajuscules(id));
        if (!json)
            return std::nullopt;
        return secretsDepuisJson(*json);
    } catch (const ErreurDeTrousseau&) {
        // A locked or unreachable keychain reads as no secrets: the server then shows its secret
        // as missing.
        return std::nullopt;
    }
}

std::optional<ErreurDeTrousseau> CoffreDuTrousseau::enregistrer(
    const SecretsDuServeur& secrets, const QUuid& id, const QString& libelle)
{
    try {
        // Empty secrets leave no item behind, whether one existed or not.
        if (secrets.estVide())
            trousseau.effacer(identifiantEnMajuscules(id));
        else
            trousseau.ecrire(identifiantEnMajuscules(id), versJson(secrets), libelle);
        return std::nullopt;
    } catch (const ErreurDeTrousseau& erreur) {
        return erreur;
    }
}

void CoffreDuTrousseau::effacer(const QUuid& id)
{
    try {
        trousseau.effacer(identifiantEnMajuscules(id));
    } catch (const ErreurDeTrousseau&) {
        // Deletions report nothing.
    }
}

void CoffreDuTrousseau::toutEffacer()
{
    try {
        trousseau.toutEffacer();
    } catch (const ErreurDeTrousseau&) {
        // Deletions report nothing.
    }
}
