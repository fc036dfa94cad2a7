// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Destination.h"
#include "Sending/ErreurDEnvoi.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/Protocols/DelaisSFTP.h"
#include "Sending/Protocols/OperationsAnnulables.h"
#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"
#include "platform/SSH/CleSSH.h"

#include <exception>
#include <memory>
#include <mutex>
#include <type_traits>
#include <variant>

class ConnexionSSH;
class ValidateurDHote;

// A server reached over SSH, files sent with SFTP. Authenticates with the password or with an
// OpenSSH private key (Ed25519 or RSA, passphrase or not) of its secrets; checks the host key
// against the recorded fingerprint before any credential is sent, and reports the fingerprint it
// saw. One connection stays open from connecter to deconnecter; an operation that finds it dead
// opens a new one. Every request is bounded in time; a server that passes the limit gets its
// connection dropped (a half-read reply leaves it unusable) and a new one at the next operation.
class SFTP : public Destination, public ObservateurDeLHote {
public:
    SFTP(ServeurDEnvoi serveur, SecretsDuServeur secrets, DelaisSFTP delais = {});
    ~SFTP() override;

    // Adds the "sftp" factory to a registry (the process's by default).
    static void enregistrer(RegistreDeDestinations& registre = fabriquesDeDestination());

    QCoro::Task<> connecter() override;
    QCoro::Task<> deconnecter() override;
    QCoro::Task<> creerDossier(QString chemin) override;
    QCoro::Task<std::optional<qint64>> tailleDistante(QString chemin) override;
    // A write refused on a full disk (a bare failure, told apart by the server's free space where it
    // offers statvfs@openssh.com) ends the upload with `espaceInsuffisant`, and what arrived of the
    // file is removed. An upload whose writes were all confirmed but whose close went unanswered
    // is measured over a new connection: done when the whole file is there.
    QCoro::Task<> envoyer(
        QString fichierLocal, QString cheminDistant, qint64 decalage, std::function<void(qint64)> progression) override;
    QCoro::Task<QStringList> lister(QString chemin) override;
    QCoro::Task<> supprimer(QString chemin) override;
    // Over a file that the server will not replace in one step, the older file is set aside under
    // a hidden name beside it while the new one takes the name, and removed only then; it gets its
    // name back when the new one may not have it. An older file that a replace cut off left aside
    // is found again here: removed once the new file has the name, given its name back otherwise.
    QCoro::Task<> renommer(QString chemin, QString nouveauChemin) override;

    void annuler() override;
    // The writes of one chunk travel together and a server may carry them out in any order; those
    // of the chunks before were all confirmed. A chunk starts at a multiple of its size, resumed
    // uploads included.
    [[nodiscard]] qint64 repriseSure(qint64 arrivee) const override { return arrivee - arrivee % tailleDeBloc; }

    [[nodiscard]] std::optional<QString> empreinte() const override;

    // For a first contact: runs the key exchange only, records and returns the fingerprint of the
    // host key, and closes again without sending any credential (the host key is not checked).
    QCoro::Task<QString> releverLEmpreinte() override;

    // Sorts any failure met by an operation onto the send errors; `chemin` is the remote path it
    // concerned ("/" for connecting).
    [[nodiscard]] static ErreurDEnvoi erreurDEnvoi(const std::exception_ptr& erreur, const QString& chemin);
    // The SFTP status code a failure carries, none when it is no status reply.
    [[nodiscard]] static std::optional<quint32> codeDeStatut(const std::exception_ptr& erreur);

    // Upload sizes: chunks read from the local file, and the writes a chunk is cut into.
    static constexpr qint64 tailleDeBloc = 1 << 20;
    static constexpr qint64 tailleDeMorceau = 1 << 16;

private:
    using Authentification = std::variant<QString, CleSSH>;
    using Connexion = std::shared_ptr<ConnexionSSH>;

    // The password, or the key read from the secrets. Throws cleIllisible.
    [[nodiscard]] Authentification methodeDAuthentification() const;
    // The live connection, opened again when the stored one is dead.
    QCoro::Task<Connexion> sessionSFTP();
    // Runs one blocking request on the connection under `limite`; after the limit the connection
    // is dropped, so that the next operation opens a new one.
    template <typename Travail>
    auto requete(Connexion connexion, std::chrono::milliseconds limite, Travail travail)
        -> QCoro::Task<std::invoke_result_t<Travail&, ConnexionSSH&>>;
    void abandonner(const Connexion& connexion);
    // What an operation met, or nothing.
    struct Echec {
        std::exception_ptr erreur;
    };
    // Renames over a free name, tried again over a new connection; the last failure, or none.
    QCoro::Task<Echec> renommerLeNomLibre(QString chemin, QString nouveauChemin);
    // Gives a file set aside its name back, tried again over a new connection; whether it has it.
    QCoro::Task<bool> remettre(QString misDeCote, QString chemin);
    QCoro::Task<> supprimerSansErreur(QString chemin);
    // The size of a remote file, none when it is absent or cannot be asked.
    QCoro::Task<std::optional<qint64>> tailleSansErreur(QString chemin);
    // The send error of a failed upload to `chemin` with `reste` bytes still to write: a bare
    // failure on a full disk is `espaceInsuffisant`.
    QCoro::Task<ErreurDEnvoi> erreurDEcriture(std::exception_ptr echec, QString chemin, qint64 reste);
    // Whether the server's disk holding `chemin` lacks the room for the `reste` bytes left to
    // write, as its free space says; false when it cannot tell.
    QCoro::Task<bool> disquePlein(QString chemin, qint64 reste);

    const ServeurDEnvoi serveur;
    const SecretsDuServeur secrets;
    const DelaisSFTP delais;

    mutable std::mutex verrou; // guards the two fields below
    Connexion client;
    std::optional<QString> empreinte_;
    OperationsAnnulables operations;
};
