// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SSH/ConnexionSSH.h"

#include "platform/SSH/CleSSH.h"
#include "platform/SSH/ErreurSSH.h"
#include "platform/SSH/JournalisationSSH.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace {

// The library's default key exchanges and host-key signatures, then the older ones that some
// servers still need (group 14 with SHA-1, RSA host keys signed with SHA-1), kept last so that
// a server offering better is never talked down. aes128-ctr is among the default ciphers.
constexpr const char* echangesDeCles = "curve25519-sha256,curve25519-sha256@libssh.org,ecdh-sha2-nistp256,"
                                       "ecdh-sha2-nistp384,ecdh-sha2-nistp521,diffie-hellman-group18-sha512,"
                                       "diffie-hellman-group16-sha512,diffie-hellman-group-exchange-sha256,"
                                       "diffie-hellman-group14-sha256,diffie-hellman-group14-sha1";
constexpr const char* clesDHote = "ssh-ed25519,ecdsa-sha2-nistp521,ecdsa-sha2-nistp384,ecdsa-sha2-nistp256,"
                                  "rsa-sha2-512,rsa-sha2-256,ssh-rsa";

// Long enough never to cut a request before the caller's own time limit does.
constexpr long delaiDesRequetes = 24 * 3600;

// The text the SFTP layer gives a server's status ("SFTP server: <message>"), without its prefix.
QString sansPrefixe(const char* texte)
{
    QString message = QString::fromUtf8(texte);
    const QString prefixe = u"SFTP server: "_s;
    return message.startsWith(prefixe) ? message.mid(prefixe.size()) : message;
}

} // namespace

ConnexionSSH::ConnexionSSH(const ParametresSSH& parametres)
    : hote(parametres.hote), delaiDeConnexion(parametres.delaiDeConnexion)
{
    journalisationSSH();
    session = ssh_new();
    if (session == nullptr)
        throw ErreurSSH{ErreurSSH::Genre::connexion, 0, u"the SSH session could not be made"_s};
    const QByteArray hote = parametres.hote.toUtf8();
    const QByteArray utilisateur = parametres.utilisateur.toUtf8();
    const unsigned int port = static_cast<unsigned int>(std::clamp(parametres.port, 0, 65535));
    const long delai = static_cast<long>(parametres.delaiDeConnexion.count());
    const int verbosite = SSH_LOG_WARNING;
    const int non = 0;
    const int oui = 1;
    if (ssh_options_set(session, SSH_OPTIONS_HOST, hote.constData()) != SSH_OK
        || ssh_options_set(session, SSH_OPTIONS_PORT, &port) != SSH_OK
        || ssh_options_set(session, SSH_OPTIONS_USER, utilisateur.constData()) != SSH_OK
        || ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &delai) != SSH_OK
        || ssh_options_set(session, SSH_OPTIONS_LOG_VERBOSITY, &verbosite) != SSH_OK
        || ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &non) != SSH_OK
        // Each request waits for its reply, a chunk's writes for theirs: Nagle's delay would hold
        // the last segment back.
        || ssh_options_set(session, SSH_OPTIONS_NODELAY, &oui) != SSH_OK
        || ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, "/dev/null") != SSH_OK
        || ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null") != SSH_OK
        || ssh_options_set(session, SSH_OPTIONS_KEY_EXCHANGE, echangesDeCles) != SSH_OK
        || ssh_options_set(session, SSH_OPTIONS_HOSTKEYS, clesDHote) != SSH_OK)
        echecDeSession("options");
}

ConnexionSSH::~ConnexionSSH()
{
    {
        const std::scoped_lock garde(verrou);
        prise = -1;
    }
    // Files left open after an interruption: the close fails at once and frees them.
    for (Fichier fichier : fichiers)
        sftp_close(fichier);
    if (sftp != nullptr)
        sftp_free(sftp);
    if (ssh_is_connected(session))
        ssh_disconnect(session);
    ssh_free(session);
}

void ConnexionSSH::echecDeSession(const char* etape) const
{
    const QString texte = QString::fromUtf8(ssh_get_error(session));
    throw ErreurSSH{ErreurSSH::Genre::connexion, ssh_get_error_code(session),
        texte.isEmpty() ? QString::fromLatin1(etape) + u" failed"_s : texte};
}

ErreurSSH ConnexionSSH::erreurSFTP() const
{
    const QString texte = QString::fromUtf8(ssh_get_error(session));
    if (interrompue || !ssh_is_connected(session) || ssh_channel_is_closed(sftp->channel))
        return {ErreurSSH::Genre::connexionPerdue, ssh_get_error_code(session), texte};
    if (const int statut = sftp_get_error(sftp); statut != SSH_FX_OK)
        return {ErreurSSH::Genre::statutSFTP, statut, sansPrefixe(ssh_get_error(session))};
    return {ErreurSSH::Genre::connexion, ssh_get_error_code(session), texte};
}

void ConnexionSSH::remettreLeStatut()
{
    // The status of the last reply stays in the session until the next one: cleared before each
    // request, so that a failure without a reply is not taken for an old status.
    sftp->errnum = SSH_FX_OK;
}

void ConnexionSSH::etablir()
{
    journalisationSSH();
    // The handshake runs in the library's non-blocking mode, a step at a time, so that
    // interrompre() reaches it from its start: its socket is known as soon as it exists, and a
    // server that takes the connection but never answers no longer holds a stop until the limit.
    const auto limite = std::chrono::steady_clock::now() + delaiDeConnexion;
    ssh_set_blocking(session, 0);
    int resultat = SSH_AGAIN;
    while ((resultat = ssh_connect(session)) == SSH_AGAIN) {
        const int fd = ssh_get_fd(session);
        {
            const std::scoped_lock garde(verrou);
            if (interrompue)
                break;
            prise = fd;
        }
        const auto maintenant = std::chrono::steady_clock::now();
        if (maintenant >= limite)
            break;
        // Until the socket is ready the way the library waits for it: readable for the server's
        // next message, writable while the TCP connection is being made or a message is only partly
        // sent. interrompre() wakes the wait by shutting the socket; the bound is a safety net.
        const int attendus = ssh_get_poll_flags(session);
        short evenements = 0;
        if ((attendus & SSH_READ_PENDING) != 0)
            evenements |= POLLIN;
        if ((attendus & SSH_WRITE_PENDING) != 0)
            evenements |= POLLOUT;
        if (fd >= 0 && evenements != 0) {
            const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite - maintenant).count();
            pollfd attente{fd, evenements, 0};
            (void)::poll(&attente, 1, static_cast<int>(std::min<long long>(reste, 1000)));
        } else {
            // No socket yet, or the library waits for nothing on it: a short while before its next step.
            pollfd rien{-1, 0, 0};
            (void)::poll(&rien, 1, 10);
        }
    }
    ssh_set_blocking(session, 1);
    if (resultat == SSH_AGAIN) {
        if (interrompue)
            throw ErreurSSH{ErreurSSH::Genre::connexionPerdue, 0, u"connection interrupted"_s};
        throw ErreurSSH{ErreurSSH::Genre::connexion, 0, u"Timeout connecting to "_s + hote};
    }
    if (resultat != SSH_OK)
        echecDeSession("connect");
    const std::scoped_lock garde(verrou);
    prise = ssh_get_fd(session);
}

QByteArray ConnexionSSH::condenseDeLaCleDHote() const
{
    ssh_key cle = nullptr;
    if (ssh_get_server_publickey(session, &cle) != SSH_OK)
        echecDeSession("host key");
    unsigned char* condense = nullptr;
    size_t taille = 0;
    const int resultat = ssh_get_publickey_hash(cle, SSH_PUBLICKEY_HASH_SHA256, &condense, &taille);
    ssh_key_free(cle);
    if (resultat != SSH_OK)
        echecDeSession("host key digest");
    QByteArray octets(reinterpret_cast<const char*>(condense), static_cast<qsizetype>(taille));
    ssh_clean_pubkey_hash(&condense);
    return octets;
}

namespace {
[[noreturn]] void refus(ssh_session session, int resultat)
{
    throw ErreurSSH{
        resultat == SSH_AUTH_ERROR ? ErreurSSH::Genre::connexion : ErreurSSH::Genre::authentificationRefusee, resultat,
        QString::fromUtf8(ssh_get_error(session))};
}
} // namespace

void ConnexionSSH::authentifier(const QString& motDePasse)
{
    journalisationSSH();
    const QByteArray octets = motDePasse.toUtf8();
    if (const int resultat = ssh_userauth_password(session, nullptr, octets.constData()); resultat != SSH_AUTH_SUCCESS)
        refus(session, resultat);
}

void ConnexionSSH::authentifier(const CleSSH& cle)
{
    journalisationSSH();
    if (const int resultat = ssh_userauth_publickey(session, nullptr, cle.cle.get()); resultat != SSH_AUTH_SUCCESS)
        refus(session, resultat);
}

void ConnexionSSH::ouvrirSFTP()
{
    journalisationSSH();
    sftp = sftp_new(session);
    if (sftp == nullptr)
        throw ErreurSSH{
            ErreurSSH::Genre::canal, ssh_get_error_code(session), QString::fromUtf8(ssh_get_error(session))};
    if (sftp_init(sftp) != SSH_OK) {
        const ErreurSSH erreur{
            ErreurSSH::Genre::canal, sftp_get_error(sftp), QString::fromUtf8(ssh_get_error(session))};
        sftp_free(sftp);
        sftp = nullptr;
        throw erreur;
    }
    // The handshake is over: from now on only the caller's time limits apply.
    const long delai = delaiDesRequetes;
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &delai);
}

bool ConnexionSSH::active() const
{
    return !interrompue && sftp != nullptr && ssh_is_connected(session) && ssh_channel_is_open(sftp->channel);
}

void ConnexionSSH::interrompre()
{
    const std::scoped_lock garde(verrou);
    interrompue = true;
    if (prise >= 0)
        ::shutdown(prise, SHUT_RDWR);
}

ConnexionSSH::Attributs ConnexionSSH::attributsDe(const QString& chemin)
{
    journalisationSSH();
    remettreLeStatut();
    Attributs attributs(sftp_stat(sftp, chemin.toUtf8().constData()), &sftp_attributes_free);
    if (!attributs)
        throw erreurSFTP();
    return attributs;
}

std::optional<quint64> ConnexionSSH::taille(const QString& chemin)
{
    const Attributs attributs = attributsDe(chemin);
    return (attributs->flags & SSH_FILEXFER_ATTR_SIZE) != 0 ? std::optional<quint64>(attributs->size) : std::nullopt;
}

bool ConnexionSSH::estUnDossier(const QString& chemin)
{
    return attributsDe(chemin)->type == SSH_FILEXFER_TYPE_DIRECTORY;
}

void ConnexionSSH::creerDossier(const QString& chemin)
{
    journalisationSSH();
    remettreLeStatut();
    if (sftp_mkdir(sftp, chemin.toUtf8().constData(), 0755) != SSH_OK)
        throw erreurSFTP();
}

ConnexionSSH::Fichier ConnexionSSH::ouvrirEnEcriture(const QString& chemin, bool vider)
{
    journalisationSSH();
    remettreLeStatut();
    Fichier fichier = sftp_open(sftp, chemin.toUtf8().constData(), O_WRONLY | O_CREAT | (vider ? O_TRUNC : 0), 0644);
    if (fichier == nullptr)
        throw erreurSFTP();
    fichiers.push_back(fichier);
    return fichier;
}

void ConnexionSSH::fermer(Fichier fichier)
{
    journalisationSSH();
    std::erase(fichiers, fichier);
    remettreLeStatut();
    // The handle is freed whatever the server answers.
    if (sftp_close(fichier) != SSH_NO_ERROR)
        throw erreurSFTP();
}

QStringList ConnexionSSH::lister(const QString& chemin)
{
    journalisationSSH();
    remettreLeStatut();
    sftp_dir dossier = sftp_opendir(sftp, chemin.toUtf8().constData());
    if (dossier == nullptr)
        throw erreurSFTP();
    QStringList noms;
    while (sftp_attributes entree = sftp_readdir(sftp, dossier)) {
        const QString nom = QString::fromUtf8(entree->name);
        sftp_attributes_free(entree);
        if (nom != u"."_s && nom != u".."_s)
            noms.append(nom);
    }
    const bool complet = sftp_dir_eof(dossier) != 0;
    // Failures of the listing itself count; the closing's are the server's business.
    const std::optional<ErreurSSH> echec = complet ? std::nullopt : std::optional(erreurSFTP());
    sftp_closedir(dossier);
    if (echec)
        throw *echec;
    return noms;
}

std::optional<quint64> ConnexionSSH::placeLibre(const QString& chemin)
{
    journalisationSSH();
    if (sftp_extension_supported(sftp, "statvfs@openssh.com", "2") == 0)
        return std::nullopt;
    remettreLeStatut();
    sftp_statvfs_t etat = sftp_statvfs(sftp, chemin.toUtf8().constData());
    if (etat == nullptr)
        throw erreurSFTP();
    const quint64 bloc = etat->f_frsize != 0 ? etat->f_frsize : etat->f_bsize;
    quint64 libre = 0;
    // A figure past what 64 bits hold is room enough.
    if (__builtin_mul_overflow(etat->f_bavail, bloc, &libre))
        libre = std::numeric_limits<quint64>::max();
    sftp_statvfs_free(etat);
    return libre;
}

void ConnexionSSH::renommer(const QString& chemin, const QString& nouveauChemin)
{
    journalisationSSH();
    remettreLeStatut();
    if (sftp_rename(sftp, chemin.toUtf8().constData(), nouveauChemin.toUtf8().constData()) != SSH_OK)
        throw erreurSFTP();
}

bool ConnexionSSH::remplaceEnUneFois() const
{
    return sftp_extension_supported(sftp, "posix-rename@openssh.com", "1") != 0;
}

namespace {

constexpr const char* renommageQuiRemplace = "posix-rename@openssh.com";
// Far above any status reply: a longer announced length is a broken stream.
constexpr quint32 longueurMaximaleDUnStatut = 1 << 16;
// What one write on the channel may carry: the library counts in int.
constexpr qsizetype morceauDuCanal = 1 << 26;

char* poserEntier(char* position, quint32 valeur)
{
    *position++ = char(valeur >> 24 & 0xff);
    *position++ = char(valeur >> 16 & 0xff);
    *position++ = char(valeur >> 8 & 0xff);
    *position++ = char(valeur & 0xff);
    return position;
}

void ajouterEntier(QByteArray& paquet, quint32 valeur)
{
    char octets[4];
    poserEntier(octets, valeur);
    paquet.append(octets, 4);
}

void ajouterTexte(QByteArray& paquet, QByteArrayView texte)
{
    ajouterEntier(paquet, quint32(texte.size()));
    paquet.append(texte);
}

quint32 entierA(const QByteArray& octets, qsizetype position)
{
    quint32 valeur = 0;
    for (qsizetype i = 0; i < 4; ++i)
        valeur = valeur << 8 | quint32(quint8(octets.at(position + i)));
    return valeur;
}

// The id a status reply (type, id, code, message, language) answers.
quint32 idDuStatut(const QByteArray& reponse)
{
    return entierA(reponse, 1);
}

// What a status reply says: nothing when the request went through, otherwise its code and the
// server's message.
std::optional<ErreurSSH> echecDuStatut(const QByteArray& reponse)
{
    const quint32 statut = entierA(reponse, 5);
    if (statut == SSH_FX_OK)
        return std::nullopt;
    QString message;
    if (reponse.size() >= 13) {
        const quint32 taille = entierA(reponse, 9);
        if (taille <= quint32(reponse.size() - 13))
            message = QString::fromUtf8(reponse.mid(13, qsizetype(taille)));
    }
    return ErreurSSH{ErreurSSH::Genre::statutSFTP, int(statut), message};
}

} // namespace

QByteArray ConnexionSSH::lireDuCanal(qsizetype taille)
{
    QByteArray octets(taille, Qt::Uninitialized);
    qsizetype lus = 0;
    while (lus < taille) {
        const int n = ssh_channel_read(sftp->channel, octets.data() + lus, uint32_t(taille - lus), 0);
        if (n <= 0)
            throw ErreurSSH{ErreurSSH::Genre::connexionPerdue, ssh_get_error_code(session),
                QString::fromUtf8(ssh_get_error(session))};
        lus += n;
    }
    return octets;
}

void ConnexionSSH::ecrireSurLeCanal(const QByteArray& paquets)
{
    for (qsizetype debut = 0; debut < paquets.size(); debut += morceauDuCanal) {
        const qsizetype taille = std::min(morceauDuCanal, paquets.size() - debut);
        if (ssh_channel_write(sftp->channel, paquets.constData() + debut, uint32_t(taille)) != int(taille))
            throw ErreurSSH{ErreurSSH::Genre::connexionPerdue, ssh_get_error_code(session),
                QString::fromUtf8(ssh_get_error(session))};
    }
}

QByteArray ConnexionSSH::lireUnStatut()
{
    const quint32 longueur = entierA(lireDuCanal(4), 0);
    // Type, id and status code at least.
    if (longueur >= 9 && longueur <= longueurMaximaleDUnStatut) {
        QByteArray reponse = lireDuCanal(qsizetype(longueur));
        if (quint8(reponse.at(0)) == SSH_FXP_STATUS)
            return reponse;
    }
    // The stream no longer matches the requests: the connection cannot serve again.
    interrompre();
    throw ErreurSSH{ErreurSSH::Genre::connexionPerdue, 0, u"unreadable reply to a request"_s};
}

void ConnexionSSH::ecrire(Fichier fichier, const char* octets, qsizetype taille, quint64 position, qsizetype parRequete)
{
    journalisationSSH();
    remettreLeStatut();
    if (taille <= 0)
        return;
    parRequete = std::max<qsizetype>(parRequete, 1);
    const QByteArrayView poignee(
        static_cast<const char*>(ssh_string_data(fichier->handle)), qsizetype(ssh_string_len(fichier->handle)));
    // Length, type, id, handle, offset and length of the data: the bytes before each piece.
    const qsizetype entete = 4 + 1 + 4 + 4 + poignee.size() + 8 + 4;
    const qsizetype nombre = (taille + parRequete - 1) / parRequete;
    // The library sends one write and waits for its reply; these are written here, all of them
    // at once, and their replies read back in whatever order the server sends them.
    const quint32 premier = sftp->id_counter + 1;
    requetes.resize(nombre * entete + taille);
    char* curseur = requetes.data();
    for (qsizetype debut = 0; debut < taille; debut += parRequete) {
        const qsizetype piece = std::min(parRequete, taille - debut);
        const quint64 decalage = position + quint64(debut);
        curseur = poserEntier(curseur, quint32(entete - 4 + piece));
        *curseur++ = char(SSH_FXP_WRITE);
        curseur = poserEntier(curseur, ++sftp->id_counter);
        curseur = poserEntier(curseur, quint32(poignee.size()));
        curseur = std::copy(poignee.begin(), poignee.end(), curseur);
        curseur = poserEntier(curseur, quint32(decalage >> 32));
        curseur = poserEntier(curseur, quint32(decalage & 0xffffffff));
        curseur = poserEntier(curseur, quint32(piece));
        curseur = std::copy_n(octets + debut, piece, curseur);
    }
    ecrireSurLeCanal(requetes);

    // Every reply is read, failed or not, so that the next request finds none left; the failure
    // kept is the one of the lowest offset, where the file stops being whole.
    std::vector<bool> repondues(std::size_t(nombre), false);
    std::optional<ErreurSSH> echec;
    qsizetype rangDeLEchec = nombre;
    for (qsizetype i = 0; i < nombre; ++i) {
        const QByteArray reponse = lireUnStatut();
        const qsizetype rang = qsizetype(idDuStatut(reponse) - premier);
        if (rang >= nombre || repondues[std::size_t(rang)]) {
            interrompre();
            throw ErreurSSH{ErreurSSH::Genre::connexionPerdue, 0, u"unreadable reply to a write"_s};
        }
        repondues[std::size_t(rang)] = true;
        if (std::optional<ErreurSSH> refus = echecDuStatut(reponse); refus && rang < rangDeLEchec) {
            echec = std::move(refus);
            rangDeLEchec = rang;
        }
    }
    if (echec)
        throw *echec;
}

void ConnexionSSH::renommerEnRemplacant(const QString& chemin, const QString& nouveauChemin)
{
    journalisationSSH();
    remettreLeStatut();
    // The library sends no such request itself: it is written on the SFTP channel, between two of
    // the library's own requests (none is pending: one call at a time), and its status read back.
    const quint32 id = ++sftp->id_counter;
    QByteArray corps;
    corps.append(char(SSH_FXP_EXTENDED));
    ajouterEntier(corps, id);
    ajouterTexte(corps, renommageQuiRemplace);
    ajouterTexte(corps, chemin.toUtf8());
    ajouterTexte(corps, nouveauChemin.toUtf8());
    QByteArray paquet;
    ajouterTexte(paquet, corps);
    ecrireSurLeCanal(paquet);
    const QByteArray reponse = lireUnStatut();
    if (idDuStatut(reponse) != id) {
        interrompre();
        throw ErreurSSH{ErreurSSH::Genre::connexionPerdue, 0, u"unreadable reply to a rename"_s};
    }
    if (std::optional<ErreurSSH> refus = echecDuStatut(reponse))
        throw *refus;
}

void ConnexionSSH::supprimer(const QString& chemin)
{
    journalisationSSH();
    remettreLeStatut();
    if (sftp_unlink(sftp, chemin.toUtf8().constData()) != SSH_OK)
        throw erreurSFTP();
}
