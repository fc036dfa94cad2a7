// SPDX-License-Identifier: GPL-3.0-or-later
// The FTP destination: failed transfers sorted onto the send errors.
#include "Sending/Protocols/FTP.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/DepuisErreur.h"

#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace {

// Replies of a server whose storage is full: 452 and 552 (no room, quota exceeded), and 451 to
// a file being stored (vsftpd's "Failure writing to local file").
bool plusDePlace(const ResultatFTP& resultat, bool enregistrement)
{
    return resultat.reponse == 452 || resultat.reponse == 552 || (enregistrement && resultat.reponse == 451);
}

// Any other refusal: said by its number, and retried (an FTP server's refusals of 4xx are
// transient by definition, and a 5xx here follows a command that worked before).
ErreurDEnvoi repondu(const ResultatFTP& resultat)
{
    return ErreurDEnvoi::reseau(formaterTraduit(u"Le serveur a répondu %d."_s, {resultat.reponse}));
}

} // namespace

ErreurDEnvoi FTP::erreur(const ResultatFTP& resultat, const QString& chemin)
{
    // The library's own text (resultat.description) is English and never reaches a sentence: the
    // cases left to depuisErreur log it and say what they mean in the user's words.
    const ErreurSysteme systeme = ErreurSysteme::depuisCurl(resultat.code, resultat.description);
    switch (resultat.code) {
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
        // Not an FTP server, or not one we can talk to.
        return ErreurDEnvoi::injoignable();
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND: return ErreurDEnvoi::dossierIntrouvable(chemin);
    case CURLE_REMOTE_DISK_FULL: return ErreurDEnvoi::espaceInsuffisant();
    case CURLE_BAD_FUNCTION_ARGUMENT:
        // Refused before anything was sent (a line break in the user name or the password): no
        // retry can do better.
        return ErreurDEnvoi::autre(traduire(u"Une erreur inattendue est survenue."_s));
    case CURLE_WRITE_ERROR:
        // The listing went beyond what is taken of one.
        return reponseIllisible();
    case CURLE_QUOTE_ERROR:
        if (plusDePlace(resultat, false))
            return ErreurDEnvoi::espaceInsuffisant();
        if (resultat.reponse == 550 || resultat.reponse == 553)
            return ErreurDEnvoi::accesRefuse(chemin);
        return repondu(resultat);
    case CURLE_UPLOAD_FAILED:
        if (plusDePlace(resultat, true))
            return ErreurDEnvoi::espaceInsuffisant();
        if (resultat.reponse == 550 || resultat.reponse == 553)
            return ErreurDEnvoi::accesRefuse(chemin);
        return repondu(resultat);
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // An upload cut by the server, which may have said why before it closed.
        if (plusDePlace(resultat, true))
            return ErreurDEnvoi::espaceInsuffisant();
        return depuisErreur(systeme);
    case CURLE_OPERATION_TIMEDOUT:
        // Below the floor speed for too long, or a reply that never came.
        return ErreurDEnvoi::sansReponse();
    default: return depuisErreur(systeme);
    }
}
