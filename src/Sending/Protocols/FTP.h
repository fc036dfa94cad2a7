// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Destination.h"
#include "Sending/ErreurDEnvoi.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/Protocols/OperationsAnnulables.h"
#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"
#include "platform/Network/RequeteFTP.h"
#include "platform/Network/ResultatFTP.h"

#include <QByteArray>

#include <chrono>
#include <memory>

class PoigneeFTP;

// How long an FTP server may keep us waiting.
struct DelaisFTP {
    std::chrono::seconds connexion{30};  // to connect and log in
    std::chrono::seconds inactivite{60}; // with less than `vitesseMinimale` moving, or no answer
    qint64 vitesseMinimale = 1024;       // bytes a second, over `inactivite`
    std::chrono::seconds reponses{120};  // in all for commands, sizes and listings
};

// A server reached over FTP: plain, with explicit TLS (AUTH TLS on any port but 990) or with
// implicit TLS (port 990), certificates always verified. Every operation is one transfer on a
// thread of its own; the control connection of one stays open for the next, until deconnecter.
// Remote paths that hold a control character are refused before anything is sent.
class FTP : public Destination {
public:
    FTP(ServeurDEnvoi serveur, SecretsDuServeur secrets, DelaisFTP delais = {});
    ~FTP() override;

    // Adds the "ftp" factory to a registry (the process's by default).
    static void enregistrer(RegistreDeDestinations& registre = fabriquesDeDestination());

    QCoro::Task<> connecter() override;
    QCoro::Task<> deconnecter() override;
    // An existing folder is no error, nor is a level the server refuses to make: the transfers
    // into it fail instead.
    QCoro::Task<> creerDossier(QString chemin) override;
    QCoro::Task<std::optional<qint64>> tailleDistante(QString chemin) override;
    QCoro::Task<> envoyer(
        QString fichierLocal, QString cheminDistant, qint64 decalage, std::function<void(qint64)> progression) override;
    QCoro::Task<QStringList> lister(QString chemin) override;
    // A file that was not there is no error; one still there after the server's answer is
    // `accesRefuse`.
    QCoro::Task<> supprimer(QString chemin) override;
    // Over a file that the server will not replace in one step, the older file is set aside under
    // a hidden name beside it while the new one takes the name, and removed only then; it gets its
    // name back when the new one may not have it.
    QCoro::Task<> renommer(QString chemin, QString nouveauChemin) override;

    void annuler() override;

    // "ftp://host:port/", or "ftps://" for TLS on port 990.
    [[nodiscard]] static QByteArray urlDeBase(const ServeurDEnvoi& serveur);
    // The base URL and the path, each component percent-encoded; absolute from the server's root
    // when it begins with "/", else from the login folder; a folder ends with "/".
    [[nodiscard]] static QByteArray urlDuChemin(const ServeurDEnvoi& serveur, const QString& chemin, bool dossier);
    // The entry names of a name-only listing, in the server's order.
    [[nodiscard]] static QStringList nomsDuListage(const QByteArray& sortie);
    // The failure of a transfer that did not succeed, about the remote path `chemin`.
    [[nodiscard]] static ErreurDEnvoi erreur(const ResultatFTP& resultat, const QString& chemin);
    // Throws `autre` when the path holds a control character (a line break would end the
    // command and start another).
    static void verifierLeChemin(const QString& chemin);

    // The stack of each transfer's thread.
    static constexpr qsizetype pileDuFil = 0x100000;

private:
    // A request with the server's address and credentials and the limits.
    [[nodiscard]] RequeteFTP requete(QByteArray adresse, RequeteFTP::Operation operation) const;
    // Whether the remote path is a folder (false when it cannot be entered).
    QCoro::Task<bool> estUnDossier(QString chemin);
    // Runs the transfer on a new thread and waits for its end without blocking this one.
    QCoro::Task<ResultatFTP> executer(RequeteFTP requete);
    // Sends the commands, in order, without a data connection.
    QCoro::Task<ResultatFTP> commander(QList<QByteArray> commandes);
    // The failure of a rename of `chemin` over the file at `nouveauChemin` that left that file as
    // it was: the server's refusal is `remplacementRefuse`, with its words.
    [[nodiscard]] static ErreurDEnvoi erreurDuRemplacement(
        const ResultatFTP& resultat, const QString& chemin, const QString& nouveauChemin);

    const ServeurDEnvoi serveur;
    const SecretsDuServeur secrets;
    const DelaisFTP delais;
    // Shared with the transfer's thread, which holds it until its very end.
    const std::shared_ptr<PoigneeFTP> poignee;
    OperationsAnnulables operations;
};
