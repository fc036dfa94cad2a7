// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/CoffreEnMemoire.h"

std::optional<SecretsDuServeur> CoffreEnMemoire::lire(const QUuid& id)
{
    const std::scoped_lock garde(verrou);
    const auto trouve = secrets.constFind(id);
    if (trouve == secrets.cend())
        return std::nullopt;
    return *trouve;
}

std::optional<ErreurDeTrousseau> CoffreEnMemoire::enregistrer(
    const SecretsDuServeur& nouveaux, const QUuid& id, const QString& /*libelle*/)
{
    const std::scoped_lock garde(verrou);
    if (nouveaux.estVide())
        secrets.remove(id);
    else
        secrets.insert(id, nouveaux);
    return std::nullopt;
}

void CoffreEnMemoire::effacer(const QUuid& id)
{
    const std::scoped_lock garde(verrou);
    secrets.remove(id);
}

void CoffreEnMemoire::toutEffacer()
{
    const std::scoped_lock garde(verrou);
    secrets.clear();
}
