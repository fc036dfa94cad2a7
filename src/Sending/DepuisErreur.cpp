// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/DepuisErreur.h"

#include "Models/Langues/LangueInterface.h"
#include "platform/Log/JournalSysteme.h"

#include <curl/curl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <cerrno>
#include <initializer_list>
#include <optional>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// Status codes of later SFTP versions, which some servers send; libssh names only those of
// version 3.
constexpr int sftpPlusDePlace = 14;  // SSH_FX_NO_SPACE_ON_FILESYSTEM
constexpr int sftpQuotaDepasse = 15; // SSH_FX_QUOTA_EXCEEDED

bool parmi(int code, std::initializer_list<int> codes)
{
    for (int c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

ErreurDEnvoi delaiDepasse()
{
    return ErreurDEnvoi::reseau(traduire(u"Le service n'a pas répondu à temps."_s));
}

// A network errno: what it means for a send, or none for a local failure.
std::optional<ErreurDEnvoi> depuisErrnoReseau(int code, const ErreurSysteme& erreur)
{
    if (code == ECANCELED)
        return ErreurDEnvoi::annule();
    if (parmi(code, {ECONNREFUSED, EHOSTUNREACH, ENETUNREACH, ENETDOWN, EHOSTDOWN, EADDRNOTAVAIL}))
        return ErreurDEnvoi::injoignable();
    if (code == ETIMEDOUT)
        return delaiDepasse();
    if (parmi(code, {ECONNRESET, ECONNABORTED, EPIPE, ENOTCONN}))
        return ErreurDEnvoi::reseau(messagePourErreur(erreur));
    return std::nullopt;
}

ErreurDEnvoi depuisCurl(const ErreurSysteme& erreur)
{
    switch (erreur.code) {
    case CURLE_ABORTED_BY_CALLBACK: return ErreurDEnvoi::annule();
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return ErreurDEnvoi::injoignable();
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT: // the server never opened the data connection in active mode
        return delaiDepasse();
    case CURLE_SSL_CONNECT_ERROR:
        // A handshake broken off by the link or the peer (reset, or OpenSSL's "SSL_ERROR_SYSCALL"
        // at an end of stream) is a lost connection, not a refusal of the encrypted connection.
        if (erreur.codeSysteme != 0) {
            if (auto reseau = depuisErrnoReseau(erreur.codeSysteme, ErreurSysteme::depuisErrno(erreur.codeSysteme)))
                return *reseau;
        }
        if (erreur.description.contains(u"SSL_ERROR_SYSCALL"_s))
            return ErreurDEnvoi::reseau();
        return ErreurDEnvoi::certificatRefuse();
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return ErreurDEnvoi::certificatRefuse();
    case CURLE_LOGIN_DENIED: return ErreurDEnvoi::identifiantsRefuses();
    case CURLE_REMOTE_ACCESS_DENIED: return ErreurDEnvoi::accesRefuse();
    case CURLE_REMOTE_DISK_FULL: return ErreurDEnvoi::espaceInsuffisant();
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        // The sentence of a lost connection says it all; it is not repeated after the colon.
        return ErreurDEnvoi::reseau();
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
        // The local file could not be read: nothing to do with the network.
        return ErreurDEnvoi::autre(messagePourErreur(erreur));
    default: break;
    }
    // What is left has no sentence of the user's: the library's own text goes to the log only.
    JournalSysteme::avertissement(u"Pictavo — échec de transfert %1 : %2"_s.arg(erreur.code).arg(erreur.description));
    switch (erreur.code) {
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL: // among others, a reply in HTTP/0.9
    case CURLE_FILESIZE_EXCEEDED:    // a reply larger than the request allows
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return reponseIllisible();
    case CURLE_OUT_OF_MEMORY: return ErreurDEnvoi::autre(traduire(u"Une erreur inattendue est survenue."_s));
    default: return ErreurDEnvoi::reseau();
    }
}

ErreurDEnvoi depuisSsh(const ErreurSysteme& erreur)
{
    if (erreur.codeSysteme != 0) {
        if (auto reseau = depuisErrnoReseau(erreur.codeSysteme, ErreurSysteme::depuisErrno(erreur.codeSysteme)))
            return *reseau;
    }
    if (erreur.code == SSH_REQUEST_DENIED)
        return ErreurDEnvoi::accesRefuse(erreur.description);
    return ErreurDEnvoi::reseau(erreur.description);
}

ErreurDEnvoi depuisSftp(const ErreurSysteme& erreur)
{
    switch (erreur.code) {
    case SSH_FX_PERMISSION_DENIED:
    case SSH_FX_WRITE_PROTECT: return ErreurDEnvoi::accesRefuse(erreur.description);
    case SSH_FX_EOF:
    case SSH_FX_BAD_MESSAGE:
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST: return ErreurDEnvoi::reseau(erreur.description);
    case sftpPlusDePlace:
    case sftpQuotaDepasse: return ErreurDEnvoi::espaceInsuffisant();
    case SSH_FX_NO_SUCH_FILE:
    case SSH_FX_NO_SUCH_PATH: return ErreurDEnvoi::autre(messagePourErreur(ErreurSysteme::depuisErrno(ENOENT)));
    default: return ErreurDEnvoi::autre(erreur.description);
    }
}

} // namespace

ErreurDEnvoi reponseIllisible()
{
    return ErreurDEnvoi::autre(traduire(u"La réponse du serveur est illisible."_s));
}

ErreurDEnvoi depuisErreur(const ErreurSysteme& erreur)
{
    switch (erreur.domaine) {
    case DomaineDErreur::curl: return depuisCurl(erreur);
    case DomaineDErreur::posix:
        return depuisErrnoReseau(erreur.code, erreur).value_or(ErreurDEnvoi::autre(messagePourErreur(erreur)));
    case DomaineDErreur::ssh: return depuisSsh(erreur);
    case DomaineDErreur::sftp: return depuisSftp(erreur);
    case DomaineDErreur::fichierQt:
    case DomaineDErreur::verrouQt:
    case DomaineDErreur::autre: return ErreurDEnvoi::autre(messagePourErreur(erreur));
    }
    Q_UNREACHABLE();
    return ErreurDEnvoi::autre(erreur.description);
}

ErreurDEnvoi depuisErreur(const std::exception_ptr& erreur)
{
    try {
        if (erreur)
            std::rethrow_exception(erreur);
    } catch (const ErreurDEnvoi& envoi) {
        return envoi;
    } catch (const ErreurSysteme& systeme) {
        return depuisErreur(systeme);
    } catch (const std::system_error& systeme) {
        const std::error_category& categorie = systeme.code().category();
        if (categorie == std::generic_category() || categorie == std::system_category())
            return depuisErreur(ErreurSysteme::depuisErrno(systeme.code().value()));
        return ErreurDEnvoi::autre(QString::fromUtf8(systeme.what()));
    } catch (const std::exception& autre) {
        return ErreurDEnvoi::autre(QString::fromUtf8(autre.what()));
    } catch (...) {
    }
    return ErreurDEnvoi::autre(traduire(u"Une erreur inattendue est survenue."_s));
}
