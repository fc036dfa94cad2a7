// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/CoffreDuTrousseau.h"

#include "platform/Store/IdentifiantEnMajuscules.h"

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
    std::optional<QByteArray> json;
    std::optional<ErreurDeTrousseau> echec;
    try {
        json = trousseau.lire(identifiantEnMajuscules(id));
    } catch (const ErreurDeTrousseau& erreur) {
        echec = erreur;
    }
    {
        const std::scoped_lock garde(verrou);
        if (echec)
            illisibles.insert(id, *echec);
        else
            illisibles.remove(id);
    }
    // A locked or unreachable keychain reads as no secrets: the server then shows its secret as
    // missing.
    if (!json)
        return std::nullopt;
    return secretsDepuisJson(*json);
}

std::optional<ErreurDeTrousseau> CoffreDuTrousseau::enregistrer(
    const SecretsDuServeur& secrets, const QUuid& id, const QString& libelle)
{
    if (secrets.estVide()) {
        // The empty secrets of an item that could not be read are what the caller got instead of
        // its contents, not what the user cleared: the item stays.
        const std::scoped_lock garde(verrou);
        if (const auto illisible = illisibles.constFind(id); illisible != illisibles.cend())
            return *illisible;
    }
    try {
        // Empty secrets leave no item behind, whether one existed or not.
        if (secrets.estVide())
            trousseau.effacer(identifiantEnMajuscules(id));
        else
            trousseau.ecrire(identifiantEnMajuscules(id), versJson(secrets), libelle);
    } catch (const ErreurDeTrousseau& erreur) {
        return erreur;
    }
    const std::scoped_lock garde(verrou);
    illisibles.remove(id);
    return std::nullopt;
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
