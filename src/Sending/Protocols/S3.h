// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Destination.h"
#include "Sending/ErreurDEnvoi.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/Protocols/AdresseS3.h"
#include "Sending/Protocols/OperationsAnnulables.h"
#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"
#include "platform/Network/RequeteURL.h"
#include "platform/Network/ResultatDeTransfert.h"

#include <QByteArray>
#include <QHash>
#include <QMap>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// A bucket of Amazon S3 or of a service that speaks its REST interface, over HTTPS. Every request
// is signed (Signature Version 4) with the access key id (the record's user) and the secret key
// (the password), for the record's region; a reply that names another region makes the request
// go once more, signed for that one, which then serves every later request. Files up to 64 MiB go
// in one PUT; larger ones in 16 MiB parts of a multipart upload, one after the other, which a
// later call for the same path and size resumes after a failure that the send queue retries.
class S3 : public Destination {
public:
    static constexpr qint64 tailleMaxEnUneFois = qint64{64} * 1024 * 1024;
    static constexpr qint64 tailleDePartie = qint64{16} * 1024 * 1024;

    S3(ServeurDEnvoi serveur, SecretsDuServeur secrets);
    ~S3() override;

    // Adds the "s3" factory to a registry (the process's by default).
    static void enregistrer(RegistreDeDestinations& registre = fabriquesDeDestination());

    QCoro::Task<> connecter() override;
    QCoro::Task<> deconnecter() override;
    QCoro::Task<> creerDossier(QString chemin) override;
    QCoro::Task<std::optional<qint64>> tailleDistante(QString chemin) override;
    QCoro::Task<> envoyer(
        QString fichierLocal, QString cheminDistant, qint64 decalage, std::function<void(qint64)> progression) override;
    QCoro::Task<QStringList> lister(QString chemin) override;
    QCoro::Task<> supprimer(QString chemin) override;
    // Objects appear whole: the send queue never renames here.
    QCoro::Task<> renommer(QString chemin, QString nouveauChemin) override;
    [[nodiscard]] bool envoiEntier() const override { return true; }
    void annuler() override;

    // The region the requests are signed for now.
    [[nodiscard]] QString region() const;

    // The lower-case hexadecimal SHA-256 of a whole local file, read in 4 MiB pieces on the
    // process's serial queue of S3 file work. Throws `autre` when the file cannot be read.
    static QCoro::Task<QString> empreinteDuFichier(QString fichier);
    // Up to `longueur` bytes of the file from `debut` (fewer at its end), read on the same queue.
    static QCoro::Task<QByteArray> lireMorceau(QString fichier, qint64 debut, qint64 longueur);

private:
    using Parametres = std::vector<std::pair<QString, QString>>;
    // One request, signed, sent; once more for the region a reply names. Throws on transport
    // failures only; the status is judged by the caller.
    struct Envoi {
        QByteArray methode;
        QString cle;
        Parametres parametres;
        QByteArray corps;
        QString empreinte;
        QString fichier;
        std::function<void(qint64)> progression;
    };
    QCoro::Task<ResultatDeTransfert> executer(Envoi envoi);
    [[nodiscard]] RequeteURL requetePour(const Envoi& envoi) const;

    // The state of one multipart upload, kept while it may be resumed.
    struct EnvoiMultipart {
        QString id;
        qint64 taille = 0;
        QMap<qint64, QByteArray> etiquettes; // part number (from 1) -> ETag as received
    };
    QCoro::Task<> envoyerEnPlusieursParties(
        QString fichier, qint64 taille, QString chemin, std::function<void(qint64)> progression);
    QCoro::Task<> abandonner(QString chemin, QString id);
    [[nodiscard]] ErreurDEnvoi erreurPour(const ResultatDeTransfert& reponse, const QString& chemin) const;

    const ServeurDEnvoi serveur;
    const SecretsDuServeur secrets;
    const AdresseS3 adresse;

    mutable std::mutex verrou; // guards the two fields below
    QString region_;
    QHash<QString, EnvoiMultipart> multiparts;
    OperationsAnnulables operations;
};
