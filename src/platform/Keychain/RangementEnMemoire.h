// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Keychain/ErreurDeTrousseau.h"
#include "platform/Keychain/RangementDeSecrets.h"

#include <QHash>

#include <condition_variable>
#include <mutex>

// Secrets kept in this process's memory only, for tests: nothing reaches a file or a bus. A
// failure can be programmed, so that the callers' handling of a refusing keychain is tested.
class RangementEnMemoire : public RangementDeSecrets {
public:
    [[nodiscard]] std::optional<QByteArray> lire(const QString& compte) const override;
    void ecrire(const QString& compte, const QByteArray& secret, const QString& libelle) const override;
    bool effacer(const QString& compte) const override;
    // Unlocks what verrouiller locked, unless the unlock is programmed to be refused.
    void deverrouiller() const override;

    // Every later call throws `erreur` (none: calls succeed again).
    void programmerEchec(std::optional<ErreurDeTrousseau> erreur);
    // Locks the secrets, as the session does when the user steps away: reads, writes and deletions
    // throw a `verrouille` ErreurDeTrousseau until deverrouiller. `refuser`: the unlock prompt is
    // dismissed, so deverrouiller throws as well and the secrets stay locked.
    void verrouiller(bool refuser = false);
    // How many times deverrouiller was asked.
    [[nodiscard]] int deverrouillagesDemandes() const;
    // While held, a write waits (as one does while the desktop asks for the keyring's password)
    // until the hold is lifted.
    void retenirLesEcritures(bool retenir);
    // The writes waiting on the hold.
    [[nodiscard]] int ecrituresRetenues() const;

private:
    struct Item {
        QByteArray secret;
        QString libelle;
    };
    void echouerSiProgramme() const;

    mutable std::mutex verrou;
    mutable QHash<QString, Item> items;
    std::optional<ErreurDeTrousseau> echec;
    mutable bool verrouille = false;
    bool refuserLeDeverrouillage = false;
    mutable int demandes = 0;
    bool retenues = false;
    mutable int enAttente = 0;
    mutable std::condition_variable levee;
};
