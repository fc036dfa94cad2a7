// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A server that files are sent to, over one transfer protocol. Made unconnected for one server
// record and its secrets (fabriquerDestination), used by one caller at a time, then dropped.
//
// Every operation is a coroutine: it suspends its caller and never blocks the caller's thread
// (the protocols work on threads or event loops of their own). Failures are thrown as
// ErreurDEnvoi only. Arguments are taken by value so that they outlive the suspension.
class Destination {
public:
    virtual ~Destination() = default;

    // Opens the connection and authenticates with the record and secrets given at creation.
    virtual QCoro::Task<> connecter() = 0;
    // Closes what connecter opened. Never fails, and is harmless after a failed connecter.
    virtual QCoro::Task<> deconnecter() = 0;
    // Makes sure the remote folder exists, creating each missing level; an existing folder is
    // success. A protocol without folders returns at once.
    virtual QCoro::Task<> creerDossier(QString chemin) = 0;
    // The size of the remote file in bytes, or none when no file is at that path.
    virtual QCoro::Task<std::optional<qint64>> tailleDistante(QString chemin) = 0;
    // Uploads the local file. From offset 0 the remote file is written whole, replacing one of
    // that name; from a later offset only the local bytes from there on are written at that
    // offset, the remote bytes before it untouched (a protocol that cannot resume may send the
    // whole file). `progression` is called from any thread with the bytes this call has sent so
    // far, the offset not counted.
    virtual QCoro::Task<> envoyer(
        QString fichierLocal, QString cheminDistant, qint64 decalage, std::function<void(qint64)> progression)
        = 0;
    // The names of the entries of a remote folder.
    virtual QCoro::Task<QStringList> lister(QString chemin) = 0;
    // Removes one remote file.
    virtual QCoro::Task<> supprimer(QString chemin) = 0;
    // Gives the remote file `chemin` the path `nouveauChemin` in the same folder, replacing a file
    // that has that name, in one step where the server can. A folder of that name is never
    // replaced: ErreurDEnvoi::nomPrisParUnDossier. When the server can only remove the older file
    // first, a failure after that removal leaves `chemin` whole and `nouveauChemin` free.
    virtual QCoro::Task<> renommer(QString chemin, QString nouveauChemin) = 0;
    // Whether an upload shows at its remote path only once it is whole (an object store). Where it
    // does not, the send queue uploads under a provisional name and renames the file when complete,
    // so that a cut upload never sits under a photo's name.
    [[nodiscard]] virtual bool envoiEntier() const { return false; }
    // Where an upload of this batch that was cut once `arrivee` bytes showed at its remote path
    // goes on. A protocol whose writes can land out of order may have left a gap below that size,
    // and goes back to where its writes were last all confirmed.
    [[nodiscard]] virtual qint64 repriseSure(qint64 arrivee) const { return arrivee; }

    // Makes the operation under way, if any, end soon with `annule`; later operations are not
    // affected. Safe on any thread: the send queue calls it when the user stops a batch.
    virtual void annuler() = 0;
};

// What a destination that checks the server's host key reports of it. Callers test at run time
// (dynamic_cast) whether a destination implements it.
class ObservateurDeLHote {
public:
    virtual ~ObservateurDeLHote() = default;

    // The fingerprint of the host key presented at the last connecter ("SHA256:" and the
    // unpadded Base64 of the key's SHA-256), or none before any connection. Safe on any thread.
    [[nodiscard]] virtual std::optional<QString> empreinte() const = 0;

    // For a first contact: the fingerprint of the host key, read by the key exchange alone, after
    // which the connection is closed again without sending any credential.
    virtual QCoro::Task<QString> releverLEmpreinte() = 0;
};
