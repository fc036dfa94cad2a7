// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keychain/RangementEnMemoire.h"

// Keeps secrets in a hash under one mutex and imitates a keychain that fails, is locked or makes
// writes wait. Reads, writes and deletions go through echouerSiProgramme, with the mutex held,
// before they touch the items.
void RangementEnMemoire::echouerSiProgramme() const
{
    if (echec)
        throw *echec;
    if (verrouille)
        throw ErreurDeTrousseau{ErreurDeTrousseau::Cause::verrouille, {}};
}

std::optional<QByteArray> RangementEnMemoire::lire(const QString& compte) const
{
    const std::scoped_lock garde(verrou);
    echouerSiProgramme();
    const auto item = items.constFind(compte);
    if (item == items.cend())
        return std::nullopt;
    return item->secret;
}

void RangementEnMemoire::ecrire(const QString& compte, const QByteArray& secret, const QString& libelle) const
{
    std::unique_lock garde(verrou);
    ++enAttente;
    // The wait releases the mutex, so other calls can count the waiting writes or lift the hold.
    levee.wait(garde, [this] { return !retenues; });
    --enAttente;
    // Checked after the wait: a failure or a lock set during the hold still stops this write.
    echouerSiProgramme();
    items.insert(compte, Item{secret, libelle});
}

bool RangementEnMemoire::effacer(const QString& compte) const
{
    const std::scoped_lock garde(verrou);
    echouerSiProgramme();
    return items.remove(compte) > 0;
}

void RangementEnMemoire::programmerEchec(std::optional<ErreurDeTrousseau> erreur)
{
    const std::scoped_lock garde(verrou);
    echec = std::move(erreur);
}

void RangementEnMemoire::deverrouiller() const
{
    const std::scoped_lock garde(verrou);
    // Counted before the checks, so refused requests count too.
    ++demandes;
    if (echec)
        throw *echec;
    if (verrouille && refuserLeDeverrouillage)
        throw ErreurDeTrousseau{ErreurDeTrousseau::Cause::verrouille, {}};
    verrouille = false;
}

void RangementEnMemoire::verrouiller(bool refuser)
{
    const std::scoped_lock garde(verrou);
    verrouille = true;
    refuserLeDeverrouillage = refuser;
}

int RangementEnMemoire::deverrouillagesDemandes() const
{
    const std::scoped_lock garde(verrou);
    return demandes;
}

void RangementEnMemoire::retenirLesEcritures(bool retenir)
{
    {
        const std::scoped_lock garde(verrou);
        retenues = retenir;
    }
    // Setting the hold also wakes the writers, but the condition in ecrire puts them back to
    // sleep.
    levee.notify_all();
}

int RangementEnMemoire::ecrituresRetenues() const
{
    const std::scoped_lock garde(verrou);
    return enAttente;
}
