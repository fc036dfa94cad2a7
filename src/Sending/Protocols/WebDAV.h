// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Destination.h"
#include "Sending/ErreurDEnvoi.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/Protocols/OperationsAnnulables.h"
#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"
#include "platform/Network/RequeteURL.h"
#include "platform/Network/ResultatDeTransfert.h"

#include <QUrl>

#include <optional>

// A folder of a WebDAV server, always over HTTPS, with the record's user and password answering
// the server's Basic or Digest login. Folders are made level by level (MKCOL), sizes read from
// HEAD (or from PROPFIND when HEAD gives no length), uploads sent whole with PUT.
class WebDAV : public Destination {
public:
    WebDAV(ServeurDEnvoi serveur, SecretsDuServeur secrets);

    // Adds the "webdav" factory to a registry (the process's by default).
    static void enregistrer(RegistreDeDestinations& registre = fabriquesDeDestination());

    QCoro::Task<> connecter() override;
    QCoro::Task<> deconnecter() override;
    QCoro::Task<> creerDossier(QString chemin) override;
    QCoro::Task<std::optional<qint64>> tailleDistante(QString chemin) override;
    QCoro::Task<> envoyer(
        QString fichierLocal, QString cheminDistant, qint64 decalage, std::function<void(qint64)> progression) override;
    QCoro::Task<QStringList> lister(QString chemin) override;
    QCoro::Task<> supprimer(QString chemin) override;
    QCoro::Task<> renommer(QString chemin, QString nouveauChemin) override;
    void annuler() override;

    // The error of a reply outside the statuses an operation accepts, naming `chemin`. A reply is
    // an answer, not a lost connection: only 502, 503 and 504 (a gateway or a server that may
    // answer later) are `reseau`, which the send queue tries again.
    [[nodiscard]] static ErreurDEnvoi erreurPourStatut(long statut, const QString& chemin);
    // The body of every PROPFIND: the length and the kind of each resource.
    static const QByteArray corpsPropfind;
    // The largest reply read to a PROPFIND of one resource (Depth 0), which names it in a few
    // hundred bytes; reading stops at a larger one, refused as unreadable.
    static constexpr qint64 tailleMaximaleDUneReponseDeProfondeur0 = qint64{1} << 20;

    // https, the trimmed address, the port unless 443, path "/"; none when they make no URL.
    [[nodiscard]] const std::optional<QUrl>& base() const { return base_; }
    // The URL of a remote file, and of a remote folder (with a final "/").
    [[nodiscard]] QUrl urlDElement(const QString& chemin) const;
    [[nodiscard]] QUrl urlDeDossier(const QString& chemin) const;

private:
    // One request with the record's login, to send with transfererHTTP. Throws `autre` when the
    // server's address makes no URL.
    [[nodiscard]] RequeteURL requete(const QByteArray& methode, const QUrl& url, const QList<QByteArray>& entetes,
        const QByteArray& corps = {}) const;
    // The reply to a PROPFIND of one resource (Depth 0), read up to
    // tailleMaximaleDUneReponseDeProfondeur0.
    QCoro::Task<ResultatDeTransfert> proprietesDe(QUrl url);
    // Whether the server names a collection at `url`: only an entry of a successful reply that
    // names that very path counts.
    QCoro::Task<bool> estUnDossier(QUrl url);

    const ServeurDEnvoi serveur;
    const SecretsDuServeur secrets;
    const std::optional<QUrl> base_;
    OperationsAnnulables operations;
};
