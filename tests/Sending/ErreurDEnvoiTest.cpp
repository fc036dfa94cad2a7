// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/ErreurDEnvoi.h"
#include "Sending/DepuisErreur.h"

#include "support/SousLInterface.h"

#include <curl/curl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// Checks a send error from two sides: the sentence it gives the user, and the way failures from
// curl, errno, libssh, SFTP and thrown exceptions turn into one. The tests on wording build errors
// by hand and read message() under the interface language in force, which a scoped SousLInterface
// changes. The tests on conversion pass failures through depuisErreur and compare the resulting
// errors, not their sentences. They therefore lean on the equality test between them: a comparison
// blind to the case or its payload would let a wrong conversion pass.
TEST(ASendError, saysWhatWentWrongWithOrWithoutItsDetail)
{
    // A detail does not simply follow the bare sentence: accesRefuse() ends with "à ce dossier",
    // which gives way to " : 550" when a detail is given. An empty folder name is still quoted,
    // leaving the guillemets around nothing. tailleDifferente takes the expected size first and
    // the size that arrived second, so (500, 0) reads "0 octets au lieu de 500 octets".
    const struct {
        ErreurDEnvoi erreur;
        QString francais;
    } cas[] = {
        {ErreurDEnvoi::accesRefuse(), u"Le serveur refuse l'accès à ce dossier."_s},
        {ErreurDEnvoi::accesRefuse(u"550"_s), u"Le serveur refuse l'accès : 550"_s},
        {ErreurDEnvoi::reseau(), u"La connexion a été perdue."_s},
        {ErreurDEnvoi::reseau(u"délai"_s), u"La connexion a été perdue : délai"_s},
        {ErreurDEnvoi::cleIllisible(), u"La clé SSH ne se lit pas. Vérifiez le fichier et sa phrase secrète."_s},
        {ErreurDEnvoi::cleIllisible(u"format"_s), u"La clé SSH ne se lit pas : format"_s},
        {ErreurDEnvoi::dossierIntrouvable({}), u"Le dossier distant «  » est introuvable."_s},
        {ErreurDEnvoi::dossierIntrouvable(u"/photos"_s), u"Le dossier distant « /photos » est introuvable."_s},
        {ErreurDEnvoi::tailleDifferente(500, 0),
            u"Le fichier arrivé n'a pas la bonne taille (0 octets au lieu de 500 octets)."_s},
        {ErreurDEnvoi::protocoleIndisponible(ProtocoleDEnvoi::s3),
            u"Le protocole Amazon S3 n'est pas disponible dans cette version."_s},
        {ErreurDEnvoi::hoteInconnu(u"SHA256:abc"_s),
            u"La clé de ce serveur a changé depuis la dernière connexion (SHA256:abc). Si le changement est voulu, "
            u"oubliez l'empreinte dans la fiche du serveur."_s},
        {ErreurDEnvoi::annule(), u"Envoi arrêté."_s},
    };
    // Runs before any language is chosen, so the French wording is also what the tests get by
    // default.
    for (const auto& c : cas) {
        EXPECT_EQ(c.erreur.message(), c.francais);
    }
    // Stays in force until the end of the test, which is why the French table has to be checked
    // first.
    const SousLInterface anglais(LangueInterface::anglais);
    // Only the sentence and its punctuation change with the language, the French " : " becoming ":
    // "; the detail "x" is carried over as it is.
    EXPECT_EQ(ErreurDEnvoi::reseau(u"x"_s).message(), u"The connection was lost: x"_s);
    EXPECT_EQ(ErreurDEnvoi::certificatRefuse().message(),
        u"Your computer does not recognise the server's certificate: the encrypted connection is refused."_s);
}

// Sizes that round to the same figure would read "769,2 ko au lieu de 769,2 ko": their bytes are
// given then, grouped as the language does.
TEST(ASendError, tellsSizesApartThatRoundToTheSameFigure)
{
    // The rows pair a near miss with a plain one. 769 235 and 769 234 would both show as 769,2 ko,
    // so bytes are expected; 771 000 shows as 771 ko, already distinct from 769,2 ko, so the short
    // form stays. The thousands separator is U+202F in French, a comma in English and a dot in
    // German.
    const struct {
        LangueInterface langue;
        ErreurDEnvoi erreur;
        QString texte;
    } cas[] = {
        {LangueInterface::francais, ErreurDEnvoi::tailleDifferente(769'235, 769'234),
            u"Le fichier arrivé n'a pas la bonne taille (769\u202F234 octets au lieu de 769\u202F235 octets)."_s},
        {LangueInterface::francais, ErreurDEnvoi::tailleDifferente(769'235, 771'000),
            u"Le fichier arrivé n'a pas la bonne taille (771\u202Fko au lieu de 769,2\u202Fko)."_s},
        {LangueInterface::anglais, ErreurDEnvoi::tailleDifferente(1'500'000'001, 1'500'000'000),
            u"The uploaded file has the wrong size (1,500,000,000 bytes instead of 1,500,000,001 bytes)."_s},
        {LangueInterface::allemand, ErreurDEnvoi::tailleDifferente(2'000'001, 2'000'000),
            u"Die hochgeladene Datei hat die falsche Größe (2.000.000 Byte statt 2.000.001 Byte)."_s},
    };
    for (const auto& c : cas) {
        // The errors in the table were built before this language was set, so message() must
        // choose its words when called, not when the error is made. A new object per row keeps one
        // row's language from reaching the next.
        const SousLInterface sous(c.langue);
        EXPECT_EQ(c.erreur.message().toStdString(), c.texte.toStdString());
    }
}

TEST(ASendError, showsTheOtherCasesSentenceUntranslatedInEveryLanguage)
{
    // Goes through the enum's own list of cases instead of naming languages here, so the check
    // follows that list.
    for (LangueInterface langue : tousLesCas<LangueInterface>()) {
        const SousLInterface sous(langue);
        EXPECT_EQ(ErreurDEnvoi::autre(u"Phrase telle quelle."_s).message(), u"Phrase telle quelle."_s);
    }
}

// Equality looks at the case as well as what it carries: the same detail "a" under two cases
// differs, and so do the sizes (1, 2) and (2, 1), since expected and arrived are not
// interchangeable.
TEST(ASendError, equalsAnotherOnlyWithTheSameCaseAndPayload)
{
    EXPECT_EQ(ErreurDEnvoi::reseau(u"a"_s), ErreurDEnvoi::reseau(u"a"_s));
    EXPECT_NE(ErreurDEnvoi::reseau(u"a"_s), ErreurDEnvoi::reseau(u"b"_s));
    EXPECT_NE(ErreurDEnvoi::reseau(u"a"_s), ErreurDEnvoi::accesRefuse(u"a"_s));
    EXPECT_NE(ErreurDEnvoi::tailleDifferente(1, 2), ErreurDEnvoi::tailleDifferente(2, 1));
    EXPECT_NE(ErreurDEnvoi::protocoleIndisponible(ProtocoleDEnvoi::ftp),
        ErreurDEnvoi::protocoleIndisponible(ProtocoleDEnvoi::sftp));
}

TEST(FailuresOfTheLibraries, becomeTheSendErrorTheCallersDecideOn)
{
    // Timeouts reported by curl, by errno and by libssh must all end in this one network error,
    // whose detail is our own sentence rather than the library's text.
    const ErreurDEnvoi delai = ErreurDEnvoi::reseau(u"Le service n'a pas répondu à temps."_s);
    // The same kind of failure is treated differently by source. Curl's descriptions are dropped,
    // while libssh and SFTP details are kept in the network and access errors. A system error
    // number given with an SSH failure outweighs its general code: SSH_FATAL alone is a lost
    // connection, but with ECONNREFUSED the server is unreachable. A full local disk (ENOSPC) gets
    // its own sentence and is not confused with espaceInsuffisant, which curl's remote-disk code
    // yields.
    const struct {
        ErreurSysteme echec;
        ErreurDEnvoi attendue;
    } cas[] = {
        {ErreurSysteme::depuisCurl(CURLE_ABORTED_BY_CALLBACK, u"aborted"_s), ErreurDEnvoi::annule()},
        {ErreurSysteme::depuisCurl(CURLE_COULDNT_RESOLVE_HOST, u"no host"_s), ErreurDEnvoi::injoignable()},
        {ErreurSysteme::depuisCurl(CURLE_COULDNT_CONNECT, u"refused"_s, ECONNREFUSED), ErreurDEnvoi::injoignable()},
        {ErreurSysteme::depuisCurl(CURLE_OPERATION_TIMEDOUT, u"timeout"_s), delai},
        {ErreurSysteme::depuisCurl(CURLE_PEER_FAILED_VERIFICATION, u"cert"_s), ErreurDEnvoi::certificatRefuse()},
        {ErreurSysteme::depuisCurl(CURLE_SSL_CONNECT_ERROR, u"tls"_s), ErreurDEnvoi::certificatRefuse()},
        {ErreurSysteme::depuisCurl(CURLE_USE_SSL_FAILED, u"no tls"_s), ErreurDEnvoi::certificatRefuse()},
        {ErreurSysteme::depuisCurl(CURLE_LOGIN_DENIED, u"530"_s), ErreurDEnvoi::identifiantsRefuses()},
        {ErreurSysteme::depuisCurl(CURLE_REMOTE_ACCESS_DENIED, u"Access denied to remote resource"_s),
            ErreurDEnvoi::accesRefuse()},
        {ErreurSysteme::depuisCurl(CURLE_REMOTE_DISK_FULL, u"452"_s), ErreurDEnvoi::espaceInsuffisant()},
        {ErreurSysteme::depuisCurl(CURLE_RECV_ERROR, u"reset"_s), ErreurDEnvoi::reseau()},
        // The library's own English sentences never reach the user.
        {ErreurSysteme::depuisCurl(CURLE_WEIRD_SERVER_REPLY, u"weird reply"_s), reponseIllisible()},
        {ErreurSysteme::depuisCurl(CURLE_UNSUPPORTED_PROTOCOL, u"Received HTTP/0.9 when not allowed"_s),
            reponseIllisible()},
        {ErreurSysteme::depuisCurl(CURLE_FILESIZE_EXCEEDED, u"Maximum file size exceeded"_s), reponseIllisible()},
        {ErreurSysteme::depuisCurl(CURLE_OUT_OF_MEMORY, u"Out of memory"_s),
            ErreurDEnvoi::autre(u"Une erreur inattendue est survenue."_s)},
        {ErreurSysteme::depuisCurl(CURLE_SEND_FAIL_REWIND, u"Send failed since rewinding of the data stream failed"_s),
            ErreurDEnvoi::reseau()},
        {ErreurSysteme::depuisCurl(CURLE_READ_ERROR, u"read"_s),
            ErreurDEnvoi::autre(u"L'échange avec le serveur a échoué."_s)},
        {ErreurSysteme::depuisErrno(ECANCELED), ErreurDEnvoi::annule()},
        {ErreurSysteme::depuisErrno(EHOSTUNREACH), ErreurDEnvoi::injoignable()},
        {ErreurSysteme::depuisErrno(ETIMEDOUT), delai},
        {ErreurSysteme::depuisErrno(ENOENT), ErreurDEnvoi::autre(u"Fichier introuvable."_s)},
        {ErreurSysteme::depuisErrno(ENOSPC), ErreurDEnvoi::autre(u"Le disque est plein."_s)},
        {ErreurSysteme::depuisSsh(SSH_FATAL, u"Socket error: disconnected"_s),
            ErreurDEnvoi::reseau(u"Socket error: disconnected"_s)},
        {ErreurSysteme::depuisSsh(SSH_FATAL, u"Failed to connect"_s, ECONNREFUSED), ErreurDEnvoi::injoignable()},
        {ErreurSysteme::depuisSsh(SSH_FATAL, u"Timeout connecting"_s, ETIMEDOUT), delai},
        {ErreurSysteme::depuisSsh(SSH_REQUEST_DENIED, u"subsystem denied"_s),
            ErreurDEnvoi::accesRefuse(u"subsystem denied"_s)},
        {ErreurSysteme::depuisSftp(SSH_FX_PERMISSION_DENIED, u"Permission denied"_s),
            ErreurDEnvoi::accesRefuse(u"Permission denied"_s)},
        {ErreurSysteme::depuisSftp(SSH_FX_CONNECTION_LOST, u"lost"_s), ErreurDEnvoi::reseau(u"lost"_s)},
        {ErreurSysteme::depuisSftp(SSH_FX_NO_SUCH_FILE, u"No such file"_s),
            ErreurDEnvoi::autre(u"Fichier introuvable."_s)},
        {ErreurSysteme::depuisSftp(14, u"no space"_s), ErreurDEnvoi::espaceInsuffisant()},
        {ErreurSysteme::depuisSftp(SSH_FX_FAILURE, u"Failure"_s), ErreurDEnvoi::autre(u"Failure"_s)},
        {ErreurSysteme::autre(u"Étrange."_s), ErreurDEnvoi::autre(u"Étrange."_s)},
    };
    for (const auto& c : cas) {
        // The expectation below does not stop the loop, so several rows can fail in one run; the
        // description tells which.
        SCOPED_TRACE(c.echec.description.toStdString());
        EXPECT_EQ(depuisErreur(c.echec), c.attendue)
            << c.attendue.message().toStdString() << " / " << depuisErreur(c.echec).message().toStdString();
    }
}

TEST(ThrownFailures, keepASendErrorAndMapEverythingElse)
{
    // Wraps a value as if it had been thrown and caught, without a throw in the test. It is
    // generic because the cases below include types unrelated to std::exception, even an int.
    const auto depuis = [](auto&& exception) { return depuisErreur(std::make_exception_ptr(exception)); };
    // One error without payload and one with: the sizes 3 and 4 must survive the trip through the
    // exception pointer.
    for (const ErreurDEnvoi& erreur : {ErreurDEnvoi::annule(), ErreurDEnvoi::tailleDifferente(3, 4)}) {
        EXPECT_EQ(depuis(erreur), erreur);
        // Converting twice changes nothing, so code that has already converted an error can
        // rethrow it to a caller that converts again.
        EXPECT_EQ(depuis(depuis(erreur)), erreur);
    }
    // Error numbers are recognised in the generic category and, on the next line, in the system
    // one.
    EXPECT_EQ(depuis(std::system_error(ECANCELED, std::generic_category())), ErreurDEnvoi::annule());
    EXPECT_EQ(depuis(std::system_error(ECONNREFUSED, std::system_category())), ErreurDEnvoi::injoignable());
    EXPECT_EQ(depuis(ErreurSysteme::depuisCurl(CURLE_COULDNT_CONNECT, {})), ErreurDEnvoi::injoignable());
    // The text of what() becomes the sentence, its accents intact, so it is read as UTF-8.
    EXPECT_EQ(depuis(std::runtime_error("disque éjecté")), ErreurDEnvoi::autre(u"disque éjecté"_s));
    // With neither a known type nor a what() to read, only the general sentence is left.
    EXPECT_EQ(depuis(42), ErreurDEnvoi::autre(u"Une erreur inattendue est survenue."_s));
}

} // namespace
