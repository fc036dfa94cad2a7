// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Coffre.h"
#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"
#include "platform/Observation/ObservationRegistrar.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class UserDefaults;

// A server whose secrets the vault did not store.
struct EchecDuCoffre {
    ServeurDEnvoi serveur;
    ErreurDeTrousseau erreur;

    // "Les secrets du serveur « … » n'ont pas été enregistrés : …", translated.
    [[nodiscard]] QString message() const;
};

// The user's saved servers, in the order the user arranged them. The records are kept in user
// defaults ("serveursDEnvoi", a JSON array with dates as numbers) and their secrets in the vault.
// Changes the user makes are reported through `surChangement` so that the settings
// synchronisation can push them; changes received from it are applied without that hook.
//
// Observable: `liste` and the servers whose secrets await confirmation. Main thread only.
class ServeursDEnvoi {
public:
    enum Propriete : int { proprieteListe, proprieteSecretsAConfirmer };

    // The list of the application: standard user defaults and the keychain vault.
    static ServeursDEnvoi& shared();

    // Loads the stored list. A stored record that cannot be read is left out of `liste` but kept,
    // as it was, in what sauvegarder() writes.
    ServeursDEnvoi(UserDefaults& defaults, Coffre& coffre);
    ServeursDEnvoi(const ServeursDEnvoi&) = delete;
    ServeursDEnvoi& operator=(const ServeursDEnvoi&) = delete;

    [[nodiscard]] QList<ServeurDEnvoi> liste() const;
    // Observers are told unless the new list equals the current one. Nothing is saved.
    void setListe(const QList<ServeurDEnvoi>& liste);

    [[nodiscard]] Coffre& coffre() const { return coffre_; }

    // Called with a server's synchronisation key when the user adds, changes or removes it.
    void setSurChangement(std::function<void(const QString&)> crochet) { surChangement = std::move(crochet); }

    // The first server with this identifier.
    [[nodiscard]] std::optional<ServeurDEnvoi> serveur(const QUuid& id) const;

    // Whether the vault lacks the secret this server needs to connect: the key or the password
    // for SFTP, the secret key for S3, the password for FTP and WebDAV with a user name.
    [[nodiscard]] bool secretManquant(const ServeurDEnvoi& serveur) const;

    // Saves the list edited in the server form with the secrets it supplies (servers without an
    // entry keep what the vault holds; empty secrets delete the entry, unless the vault could not
    // read it). Calls the hook for every server removed, added or changed, then stores the list.
    // The servers whose secrets the vault refused come back, so that the user learns of them;
    // their previous secrets stay.
    [[nodiscard]] QList<EchecDuCoffre> remplacer(
        const QList<ServeurDEnvoi>& nouvelle, const QHash<QUuid, SecretsDuServeur>& secrets);

    // Writes the list (and the records that could not be read) to user defaults; removes the key
    // when there is nothing to keep.
    void sauvegarder();

    // From the synchronisation: inserts or replaces one server; an equal record changes nothing.
    // A change of where or how the secrets go (address, port, user, protocol, TLS mode, a pinned
    // host-key fingerprint replaced, the S3 bucket or region) to a server with local secrets sets
    // its secrets awaiting confirmation and drops the host-key fingerprint that came with it. A
    // pinned fingerprint is never removed by a received record.
    void appliquer(const ServeurDEnvoi& serveur);
    // From the synchronisation: deletes the vault entry of `id` and removes the servers with it.
    void retirer(const QUuid& id);
    // Records the host-key fingerprint seen at a connection; saves and calls the hook when it
    // changed.
    void memoriserEmpreinte(const QString& empreinte, const QUuid& id);
    // Erases every server, every secret and every pending confirmation.
    void toutEffacer();

    // Whether the server's local secrets await the user's confirmation, after a change received
    // from another device would send them elsewhere.
    [[nodiscard]] bool secretsAConfirmer(const QUuid& id) const;
    // The user confirmed them (saving the server's secrets in the form does the same).
    void confirmerLesSecrets(const QUuid& id);
    // The secrets to connect with (empty when the vault has none). Throws ErreurDEnvoi::autre
    // with the reason while they await confirmation: the send queue and the connection test
    // refuse the server then.
    [[nodiscard]] SecretsDuServeur secretsPourSeConnecter(const ServeurDEnvoi& serveur) const;

private:
    void charger();
    void changerAConfirmer(const QSet<QUuid>& ids);
    void signaler(const ServeurDEnvoi& serveur) const;

    UserDefaults& defaults;
    Coffre& coffre_;
    std::function<void(const QString&)> surChangement;
    QList<ServeurDEnvoi> liste_;
    // The stored records that could not be read, written back as they were.
    QJsonArray illisibles;
    QSet<QUuid> aConfirmer;
    mutable ObservationRegistrar registrar;
};
