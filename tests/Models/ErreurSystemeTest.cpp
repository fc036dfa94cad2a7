// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Erreurs/ErreurSysteme.h"

#include "Models/Langues/LangueInterface.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {
// Checks the sentence shown to the user for a system failure, whether it comes from errno, curl, a
// Qt file or a Qt lock. The tests build an ErreurSysteme from a code and a text, pass it to
// messagePourErreur and compare the result in French and in other interface languages. Known
// failures get a translated sentence, curl failures without a closer match get a general one, and
// the remaining ones show their own description. The interface language is shared state, so a test
// that changes it has to put French back before the next French comparison.
class AnErrorText : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test in the middle of a language loop. There is no matching
    // SetUp, so the first test to run relies on French being the initial language.
    void TearDown() override { definirLangueCourante(LangueInterface::francais); }
};

// The table below uses this code twice: alone it means the service is unreachable, but with
// ENETUNREACH as the system error it means there is no Internet connection.
constexpr int curlCouldntConnect = 7;
constexpr int curlWeirdServerReply = 8;
} // namespace

TEST_F(AnErrorText, givesTheSentenceOfEachCommonFailure)
{
    // The French sentence is both the expected text and the key given to traduire(), so a change
    // of wording must be made here and in the translations together.
    const struct {
        ErreurSysteme erreur;
        const char16_t* francais;
    } cas[] = {
        {ErreurSysteme::depuisErrno(EPERM), u"Le système refuse l'accès à ce fichier."},
        {ErreurSysteme::depuisErrno(EACCES), u"Le système refuse l'accès à ce fichier."},
        {ErreurSysteme::depuisErrno(ENOENT), u"Fichier introuvable."},
        {ErreurSysteme::depuisErrno(ENOSPC), u"Le disque est plein."},
        {ErreurSysteme::depuisErrno(EDQUOT), u"Le disque est plein."},
        {ErreurSysteme::depuisErrno(EROFS), u"Le disque est en lecture seule."},
        {ErreurSysteme::depuisErrno(EIO), u"Le disque a signalé une erreur de lecture ou d'écriture."},
        {ErreurSysteme::depuisErrno(EFBIG), u"Le fichier est trop grand pour ce disque."},
        {ErreurSysteme::depuisCurl(28, u"Timeout was reached"_s), u"Le service n'a pas répondu à temps."},
        {ErreurSysteme::depuisCurl(6, u"Couldn't resolve host name"_s), u"Le service est injoignable."},
        {ErreurSysteme::depuisCurl(curlCouldntConnect, u"Couldn't connect to server"_s),
            u"Le service est injoignable."},
        {ErreurSysteme::depuisCurl(curlCouldntConnect, u"Couldn't connect to server"_s, ENETUNREACH),
            u"Pas de connexion à Internet."},
        {ErreurSysteme::depuisCurl(56, u"Failure when receiving data from the peer"_s), u"La connexion a été perdue."},
        {ErreurSysteme::depuisCurl(18, u"transfer closed with 10 bytes remaining to read"_s),
            u"La connexion a été perdue."},
        {ErreurSysteme::depuisCurl(52, u"Empty reply from server"_s), u"La connexion a été perdue."},
        {ErreurSysteme::depuisCurl(35, u"SSL connect error"_s), u"La connexion sécurisée a échoué."},
        {ErreurSysteme::depuisCurl(60, u"SSL peer certificate or SSH remote key was not OK"_s),
            u"La connexion sécurisée a échoué."},
        {ErreurSysteme::depuisFichierQt(13, u"Permission denied"_s), u"Le système refuse l'accès à ce fichier."},
        {ErreurSysteme::depuisVerrouQt(1, u"Lock held"_s), u"Le fichier est verrouillé."},
    };
    for (const auto& c : cas) {
        const QString francais = QString::fromUtf16(c.francais);
        EXPECT_EQ(messagePourErreur(c.erreur), francais) << c.erreur.code;
        definirLangueCourante(LangueInterface::anglais);
        EXPECT_EQ(messagePourErreur(c.erreur), traduire(francais));
        // The comparison above would also pass if both sides had stayed in French; this one proves
        // that an English text exists.
        EXPECT_NE(messagePourErreur(c.erreur), francais);
        // The next row starts with a French comparison.
        definirLangueCourante(LangueInterface::francais);
    }
}

TEST_F(AnErrorText, readsAFailedFileWriteByTheSystemsErrnoRatherThanQtsCoarseCode)
{
    constexpr int qtWriteError = 7; // QFileDevice::WriteError, whatever stopped the write
    const struct {
        // The trailing underscore is needed because errno is a macro from <cerrno>.
        int errno_;
        const char16_t* francais;
    } cas[] = {
        {ENOSPC, u"Le disque est plein."},
        {EDQUOT, u"Le disque est plein."},
        {EROFS, u"Le disque est en lecture seule."},
        {EIO, u"Le disque a signalé une erreur de lecture ou d'écriture."},
        {EFBIG, u"Le fichier est trop grand pour ce disque."},
    };
    for (const auto& c : cas) {
        // Every row has the same Qt code and the same text, so only the third argument can select
        // the sentence: ENOSPC gives the full disk, EROFS the read-only disk.
        const ErreurSysteme erreur = ErreurSysteme::depuisFichierQt(qtWriteError, u"Unknown error"_s, c.errno_);
        EXPECT_EQ(messagePourErreur(erreur), QString::fromUtf16(c.francais)) << c.errno_;
        for (LangueInterface langue : tousLesCas<LangueInterface>()) {
            definirLangueCourante(langue);
            EXPECT_NE(messagePourErreur(erreur), u"Unknown error"_s) << c.errno_;
        }
        definirLangueCourante(LangueInterface::francais);
    }
    // Without an errno of its own, Qt's code and text stand.
    EXPECT_EQ(messagePourErreur(ErreurSysteme::depuisFichierQt(qtWriteError, u"Unknown error"_s)), u"Unknown error"_s);
}

TEST_F(AnErrorText, givesTheSameTextForAMissingFileWhateverItsSource)
{
    // Literal texts are expected here instead of the result of traduire(), so a wrong translation
    // is caught too.
    definirLangueCourante(LangueInterface::anglais);
    EXPECT_EQ(messagePourErreur(ErreurSysteme::depuisErrno(ENOENT)), u"File not found."_s);
    definirLangueCourante(LangueInterface::chinois);
    EXPECT_EQ(messagePourErreur(ErreurSysteme::depuisErrno(ENOENT)), u"缺少文件。"_s);
}

TEST_F(AnErrorText, showsTheFailuresOwnDescriptionUntranslatedForAnythingElse)
{
    // Neither the number nor the text of another domain may select a sentence. Qt file code 5 has
    // the value of EIO on Linux and its text speaks of a missing file, yet the description is
    // shown as it is.
    const ErreurSysteme autres[] = {
        ErreurSysteme::depuisErrno(EBADF),
        ErreurSysteme::depuisFichierQt(5, u"No such file or directory"_s),
        ErreurSysteme::depuisVerrouQt(3, u"Unknown error"_s),
        ErreurSysteme::autre(u"Something odd"_s),
    };
    for (const ErreurSysteme& erreur : autres) {
        // Two empty strings would compare equal below, so an empty description has to fail first.
        // This also proves that depuisErrno fills in a text for EBADF.
        ASSERT_FALSE(erreur.description.isEmpty());
        for (LangueInterface langue : tousLesCas<LangueInterface>()) {
            definirLangueCourante(langue);
            EXPECT_EQ(messagePourErreur(erreur), erreur.description);
        }
    }
}

TEST_F(AnErrorText, givesEveryTransferFailureASentenceOfItsOwnNeverTheLibrarys)
{
    // Unlike the failures of the previous test, a curl code with no specific sentence, such as 4,
    // falls back to the general one about the exchange with the server. A system error passed
    // along can still decide: 26 with EACCES reads as a refused access.
    const struct {
        ErreurSysteme erreur;
        const char16_t* francais;
    } cas[] = {
        {ErreurSysteme::depuisCurl(63, u"Maximum file size exceeded"_s), u"La réponse du serveur est illisible."},
        {ErreurSysteme::depuisCurl(1, u"Received HTTP/0.9 when not allowed"_s),
            u"La réponse du serveur est illisible."},
        {ErreurSysteme::depuisCurl(curlWeirdServerReply, u"Weird server reply"_s),
            u"La réponse du serveur est illisible."},
        {ErreurSysteme::depuisCurl(27, u"Out of memory"_s), u"Une erreur inattendue est survenue."},
        {ErreurSysteme::depuisCurl(26, u"Failed to open/read local data"_s, EACCES),
            u"Le système refuse l'accès à ce fichier."},
        {ErreurSysteme::depuisCurl(4, u"A requested feature, protocol or option was not found"_s),
            u"L'échange avec le serveur a échoué."},
        // The curl domain's own numbers do not read as errno values.
        {ErreurSysteme::depuisCurl(ENOENT, u"Failed initialization"_s), u"L'échange avec le serveur a échoué."},
    };
    for (const auto& c : cas) {
        // Adds the curl code to every failure reported in this iteration, including those of the
        // language loop.
        SCOPED_TRACE(c.erreur.code);
        EXPECT_EQ(messagePourErreur(c.erreur), QString::fromUtf16(c.francais));
        for (LangueInterface langue : tousLesCas<LangueInterface>()) {
            definirLangueCourante(langue);
            EXPECT_EQ(messagePourErreur(c.erreur), traduire(QString::fromUtf16(c.francais)));
            // The descriptions are the English texts of the library, so this fails if one leaks
            // through in any language.
            EXPECT_NE(messagePourErreur(c.erreur), c.erreur.description);
        }
        definirLangueCourante(LangueInterface::francais);
    }
}
