// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/Destination.h"
#include "Sending/ErreurDEnvoi.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/Protocols/OperationsAnnulables.h"
#include "Sending/Protocols/TransfertHTTP.h"
#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"
#include "platform/Network/RequeteURL.h"
#include "platform/Network/ResultatDeTransfert.h"

#include <QUrl>

#include <optional>

// A folder of a WebDAV server, always over HTTPS, with the record's user and password answering
// the server's Basic or Digest login. Folders are made level by level (MKCOL), sizes read from
// HEAD (or from PROPFIND when HEAD gives no length), uploads sent whole with PUT. Every request
// is bounded by `delais`: a floor speed over a window, and an overall time for small replies.
class WebDAV : public Destination {
public:
    WebDAV(ServeurDEnvoi serveur, SecretsDuServeur secrets, DelaisHTTP delais = {});

    // Adds the "webdav" factory to a registry (the process's by default).
    static void enregistrer(RegistreDeDestinations& registre = fabriquesDeDestination());

    QCoro::Task<> connecter() override;
    QCoro::Task<> deconnecter() override;
    QCoro::Task<> creerDossier(QString chemin) override;
    QCoro::Task<std::optional<qint64>> tailleDistante(QString chemin) override;
    // An upload whose answer never comes after the whole file went is measured on the server
    // before anything else: whole there, it is sent.
    QCoro::Task<> envoyer(
        QString fichierLocal, QString cheminDistant, qint64 decalage, std::function<void(qint64)> progression) override;
    QCoro::Task<QStringList> lister(QString chemin) override;
    // A DELETE of depth 0, which a server refuses for a folder rather than remove all it holds.
    QCoro::Task<> supprimer(QString chemin) override;
    // Every MOVE is sent with "Overwrite: F": over a file, the older file is set aside under a
    // hidden name beside it (cheminMisDeCote) while the new one takes the name, and removed only
    // then; it gets its name back when the new one may not have it. An older file found set aside
    // by a replace that was cut off gets its name back, or is removed when a file has the name.
    // A MOVE answered as done is done only when the file has left its provisional name.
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
    // What the reply to a PROPFIND of one resource names at its path.
    struct Regard {
        bool fichier = false;
        bool dossier = false;
        bool rienDeNomme = false; // a successful reply that names nothing there
    };

    // One request with the record's login, to send with transfererHTTP, bounded as a transfer.
    // Throws `autre` when the server's address makes no URL.
    [[nodiscard]] RequeteURL requete(const QByteArray& methode, const QUrl& url, const QList<QByteArray>& entetes,
        const QByteArray& corps = {}) const;
    // The same bounded as a small reply.
    [[nodiscard]] RequeteURL petiteRequete(const QByteArray& methode, const QUrl& url, const QList<QByteArray>& entetes,
        const QByteArray& corps = {}) const;
    // The reply to a PROPFIND of one resource (Depth 0), read up to
    // tailleMaximaleDUneReponseDeProfondeur0.
    QCoro::Task<ResultatDeTransfert> proprietesDe(QUrl url);
    // Whether the server names a collection at `url`: only an entry of a successful reply that
    // names that very path counts.
    QCoro::Task<bool> estUnDossier(QUrl url);
    // What is at the remote path; none (404) is nothing there, another failure thrown naming it.
    QCoro::Task<Regard> regarder(QString chemin);
    // A DELETE of a file, which a folder refuses.
    QCoro::Task<ResultatDeTransfert> effacer(QString chemin);
    // A MOVE that never overwrites.
    QCoro::Task<ResultatDeTransfert> deplacer(QString chemin, QString nouveauChemin);
    // After a MOVE answered as done: whether the file left `chemin` for `nouveauChemin`. A server
    // that copied it instead has the copy at `chemin` removed.
    QCoro::Task<bool> deplacementFait(QString chemin, QString nouveauChemin);
    // The older file of `nouveauChemin` left aside by a replace that was cut off between its steps
    // gets its name back when the name is free, and is removed when a file has the name.
    QCoro::Task<> reprendreLaMiseDeCote(QString nouveauChemin);
    // Removes the older file set aside once the new one has the name, if the server lets it.
    QCoro::Task<> retirerLeMisDeCote(QString misDeCote);
    // Replaces the file at `nouveauChemin`, whose older version is set aside first.
    QCoro::Task<> remplacer(QString chemin, QString nouveauChemin);

    const ServeurDEnvoi serveur;
    const SecretsDuServeur secrets;
    const std::optional<QUrl> base_;
    const DelaisHTTP delais;
    OperationsAnnulables operations;
};
