// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/FTP.h"

#include "Sending/DepuisErreur.h"

#include <curl/curl.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(AFailedFTPTransfer, becomesTheSendErrorOfItsCodeAndReply)
{
    const QString chemin = u"/photos/a.jpg"_s;
    const ErreurDEnvoi delai = ErreurDEnvoi::reseau(u"Le service n'a pas répondu à temps."_s);
    const struct {
        int code;
        long reponse;
        ErreurDEnvoi attendue;
    } cas[] = {
        {CURLE_COULDNT_CONNECT, 0, ErreurDEnvoi::injoignable()},
        {CURLE_COULDNT_RESOLVE_HOST, 0, ErreurDEnvoi::injoignable()},
        {CURLE_WEIRD_SERVER_REPLY, 0, ErreurDEnvoi::injoignable()},
        {CURLE_FTP_WEIRD_PASS_REPLY, 0, ErreurDEnvoi::injoignable()},
        {CURLE_REMOTE_ACCESS_DENIED, 550, ErreurDEnvoi::dossierIntrouvable(chemin)},
        {CURLE_REMOTE_FILE_NOT_FOUND, 550, ErreurDEnvoi::dossierIntrouvable(chemin)},
        {CURLE_PARTIAL_FILE, 0, ErreurDEnvoi::reseau()},
        {CURLE_RECV_ERROR, 0, ErreurDEnvoi::reseau()},
        {CURLE_SEND_ERROR, 150, ErreurDEnvoi::reseau()},
        {CURLE_FTP_ACCEPT_TIMEOUT, 0, delai},
        {CURLE_OPERATION_TIMEDOUT, 0, ErreurDEnvoi::sansReponse()},
        {CURLE_QUOTE_ERROR, 550, ErreurDEnvoi::accesRefuse(chemin)},
        {CURLE_UPLOAD_FAILED, 553, ErreurDEnvoi::accesRefuse(chemin)},
        {CURLE_QUOTE_ERROR, 501, ErreurDEnvoi::reseau(u"Le serveur a répondu 501."_s)},
        {CURLE_QUOTE_ERROR, 451, ErreurDEnvoi::reseau(u"Le serveur a répondu 451."_s)},
        {CURLE_PEER_FAILED_VERIFICATION, 0, ErreurDEnvoi::certificatRefuse()},
        {CURLE_USE_SSL_FAILED, 0, ErreurDEnvoi::certificatRefuse()},
        {CURLE_SSL_CONNECT_ERROR, 0, ErreurDEnvoi::certificatRefuse()},
        {CURLE_ABORTED_BY_CALLBACK, 0, ErreurDEnvoi::annule()},
        {CURLE_LOGIN_DENIED, 530, ErreurDEnvoi::identifiantsRefuses()},
        // A server with no room left, whichever way the transfer ended.
        {CURLE_REMOTE_DISK_FULL, 452, ErreurDEnvoi::espaceInsuffisant()},
        {CURLE_UPLOAD_FAILED, 451, ErreurDEnvoi::espaceInsuffisant()},
        {CURLE_UPLOAD_FAILED, 452, ErreurDEnvoi::espaceInsuffisant()},
        {CURLE_UPLOAD_FAILED, 552, ErreurDEnvoi::espaceInsuffisant()},
        {CURLE_QUOTE_ERROR, 452, ErreurDEnvoi::espaceInsuffisant()},
        {CURLE_QUOTE_ERROR, 552, ErreurDEnvoi::espaceInsuffisant()},
        {CURLE_SEND_ERROR, 451, ErreurDEnvoi::espaceInsuffisant()},
        {CURLE_PARTIAL_FILE, 552, ErreurDEnvoi::espaceInsuffisant()},
        // A listing longer than allowed.
        {CURLE_WRITE_ERROR, 226, reponseIllisible()},
        {CURLE_BAD_FUNCTION_ARGUMENT, 0, ErreurDEnvoi::autre(u"Une erreur inattendue est survenue."_s)},
        {CURLE_READ_ERROR, 0, ErreurDEnvoi::autre(u"L'échange avec le serveur a échoué."_s)},
        {CURLE_FTP_COULDNT_USE_REST, 350, ErreurDEnvoi::reseau()},
        {CURLE_FTP_PRET_FAILED, 0, ErreurDEnvoi::reseau()},
    };
    for (const auto& c : cas) {
        const ResultatFTP resultat{c.code, c.reponse, -1, {}, u"Failed sending data to the peer"_s, {}};
        const ErreurDEnvoi erreur = FTP::erreur(resultat, chemin);
        EXPECT_EQ(erreur, c.attendue) << "code " << c.code << ", reply " << c.reponse;
        // The library's English never reaches a sentence.
        EXPECT_FALSE(erreur.message().contains(u"Failed"_s)) << erreur.message().toStdString();
    }
}

} // namespace
