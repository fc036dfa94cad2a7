// SPDX-License-Identifier: GPL-3.0-or-later
// The FTP destination: failed transfers sorted onto the send errors.
#include "Sending/Protocols/FTP.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/DepuisErreur.h"

#include <curl/curl.h>

using namespace Qt::StringLiterals;

ErreurDEnvoi FTP::erreur(const ResultatFTP& resultat, const QString& chemin)
{
    switch (resultat.code) {
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
        // Not an FTP server, or not one we can talk to.
        return ErreurDEnvoi::injoignable();
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND: return ErreurDEnvoi::dossierIntrouvable(chemin);
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_FTP_PRET_FAILED: return ErreurDEnvoi::reseau(resultat.description);
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
        if (resultat.reponse == 550 || resultat.reponse == 553)
            return ErreurDEnvoi::accesRefuse(chemin);
        return ErreurDEnvoi::reseau(formaterTraduit(u"Le serveur a répondu %d."_s, {resultat.reponse}));
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_DISK_FULL:
        // Failures of every transfer: unreachable, too slow, refused certificate, stopped...
        return depuisErreur(ErreurSysteme::depuisCurl(resultat.code, resultat.description));
    default: return ErreurDEnvoi::autre(resultat.description + u" ("_s + QString::number(resultat.code) + u')');
    }
}
