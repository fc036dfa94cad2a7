// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CleSSH;
struct ErreurSSH;
struct ssh_session_struct;
struct sftp_session_struct;
struct sftp_file_struct;
struct sftp_attributes_struct;

// What a connection is opened with.
struct ParametresSSH {
    QString hote;
    int port = 22;
    QString utilisateur;
    // How long the TCP connection and each exchange of the handshake may wait.
    std::chrono::seconds delaiDeConnexion{30};
};

// One SSH connection with one SFTP session over it, in the SSH library's blocking mode. The
// calls block the calling thread: callers run them on a thread of their own, one call at a time,
// and bound them in time with interrompre(). The user's ~/.ssh/config and known_hosts are never
// read: the caller checks the host key itself. Every failure is thrown as ErreurSSH.
class ConnexionSSH {
public:
    // Nothing touches the network yet.
    explicit ConnexionSSH(const ParametresSSH& parametres);
    // Closes what is open; does not wait for a server that no longer answers once interrupted.
    ~ConnexionSSH();
    ConnexionSSH(const ConnexionSSH&) = delete;
    ConnexionSSH& operator=(const ConnexionSSH&) = delete;

    // Opens the TCP connection and runs the key exchange; no credential is sent.
    void etablir();
    // The SHA-256 digest of the host key's public-key blob, after etablir.
    [[nodiscard]] QByteArray condenseDeLaCleDHote() const;
    void authentifier(const QString& motDePasse);
    void authentifier(const CleSSH& cle);
    // Opens the SFTP channel and subsystem.
    void ouvrirSFTP();

    // Whether the connection is up and the SFTP channel open.
    [[nodiscard]] bool active() const;
    // Breaks the connection from any thread: a call blocked on the server returns with a failure
    // at once (etablir too, in the middle of its handshake), and every later call fails. The
    // object is then only good for destruction.
    void interrompre();

    // The size in the attributes of a path (SFTP stat), none when the server sends none.
    [[nodiscard]] std::optional<quint64> taille(const QString& chemin);
    // Whether a path (links followed) is a folder.
    [[nodiscard]] bool estUnDossier(const QString& chemin);
    void creerDossier(const QString& chemin);
    using Fichier = sftp_file_struct*;
    // Opens a remote file for writing, made when missing, emptied when `vider`.
    [[nodiscard]] Fichier ouvrirEnEcriture(const QString& chemin, bool vider);
    // Writes all `taille` bytes at `position`, cut into write requests of at most `parRequete`
    // bytes that all leave before any reply is read, so that the server writes one while the next
    // ones travel. Every reply is read before returning or throwing; a failure is the one of the
    // lowest offset.
    void ecrire(Fichier fichier, const char* octets, qsizetype taille, quint64 position, qsizetype parRequete);
    void fermer(Fichier fichier);
    // The names of a folder's entries, "." and ".." left out.
    [[nodiscard]] QStringList lister(const QString& chemin);
    void supprimer(const QString& chemin);
    // The bytes the server's file system holding `chemin` has free for the served account
    // (statvfs@openssh.com), none when the server does not offer the request.
    [[nodiscard]] std::optional<quint64> placeLibre(const QString& chemin);
    // SFTP rename: servers of protocol version 3 refuse a new name that is taken.
    void renommer(const QString& chemin, const QString& nouveauChemin);
    // Whether the server offers the rename that replaces a taken name in one step
    // (posix-rename@openssh.com).
    [[nodiscard]] bool remplaceEnUneFois() const;
    // That rename, as POSIX rename(2): a file of the new name is replaced with no moment without
    // one. Only when remplaceEnUneFois().
    void renommerEnRemplacant(const QString& chemin, const QString& nouveauChemin);

private:
    [[noreturn]] void echecDeSession(const char* etape) const;
    // What the last failed SFTP request met: a status, a lost connection, or else.
    [[nodiscard]] ErreurSSH erreurSFTP() const;
    void remettreLeStatut();
    // What the server says of a path (its size, its kind), freed with the reply; throws as any
    // failed request does.
    using Attributs = std::unique_ptr<sftp_attributes_struct, void (*)(sftp_attributes_struct*)>;
    [[nodiscard]] Attributs attributsDe(const QString& chemin);
    // Reads exactly `taille` bytes of the SFTP channel.
    [[nodiscard]] QByteArray lireDuCanal(qsizetype taille);
    // Writes a whole SFTP message (or several) on the channel, for the requests the library does
    // not send itself; each is sent between two of the library's own (none pending).
    void ecrireSurLeCanal(const QByteArray& paquets);
    // The next reply on the channel, after its length (type, id, body), which must be a status:
    // anything else is a stream that no longer matches the requests, and the connection is cut.
    [[nodiscard]] QByteArray lireUnStatut();

    const QString hote;
    const std::chrono::seconds delaiDeConnexion;
    ssh_session_struct* session = nullptr;
    sftp_session_struct* sftp = nullptr;
    std::vector<Fichier> fichiers;
    // The write requests of the last ecrire, kept for the next one: an upload makes many.
    QByteArray requetes;
    // Guards `prise` between interrompre and the destructor.
    mutable std::mutex verrou;
    int prise = -1;
    std::atomic<bool> interrompue = false;
};
