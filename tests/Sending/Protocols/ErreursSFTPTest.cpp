// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Erreurs/ErreurSysteme.h"
#include "Sending/Protocols/HoteInconnu.h"
#include "Sending/Protocols/SFTP.h"
#include "platform/SSH/ErreurSSH.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using Genre = ErreurSSH::Genre;

template <typename E>
ErreurDEnvoi trie(const E& echec, const QString& chemin = u"/photos/a.jpg"_s)
{
    return SFTP::erreurDEnvoi(std::make_exception_ptr(echec), chemin);
}

TEST(SFTPFailures, becomeTheSendErrorOfWhatTheyMean)
{
    const QString algorithmes = u"Le serveur n'accepte aucun des algorithmes SSH de l'app."_s;
    const struct {
        ErreurSSH echec;
        ErreurDEnvoi attendue;
    } cas[] = {
        // Status replies: the path concerned, not the server's text, for the two that name one.
        {{Genre::statutSFTP, 2, u"No such file"_s}, ErreurDEnvoi::dossierIntrouvable(u"/photos/a.jpg"_s)},
        {{Genre::statutSFTP, 3, u"Permission denied"_s}, ErreurDEnvoi::accesRefuse(u"/photos/a.jpg"_s)},
        // Other refusals are no lost connection (the queue would ask again): the path and their text.
        {{Genre::statutSFTP, 4, u"Failure"_s}, ErreurDEnvoi::accesRefuse(u"/photos/a.jpg (Failure)"_s)},
        {{Genre::statutSFTP, 5, u"Bad message"_s}, ErreurDEnvoi::accesRefuse(u"/photos/a.jpg (Bad message)"_s)},
        {{Genre::statutSFTP, 8, {}}, ErreurDEnvoi::accesRefuse(u"/photos/a.jpg"_s)},
        {{Genre::statutSFTP, 7, u"Connection lost"_s}, ErreurDEnvoi::reseau(u"Connection lost"_s)},
        {{Genre::statutSFTP, 14, u"No space left"_s}, ErreurDEnvoi::espaceInsuffisant()},
        {{Genre::authentificationRefusee, 1, u"Access denied"_s}, ErreurDEnvoi::identifiantsRefuses()},
        {{Genre::canal, 0, u"Channel request subsystem failed"_s}, ErreurDEnvoi::reseau()},
        {{Genre::connexionPerdue, 2, u"Socket error: disconnected"_s}, ErreurDEnvoi::reseau()},
        {{Genre::cle, -1, u"the key could not be read"_s}, ErreurDEnvoi::cleIllisible()},
        // Other session failures by the texts of libssh and of the C library.
        {{Genre::connexion, 2, u"Socket error: disconnected"_s}, ErreurDEnvoi::reseau()},
        {{Genre::connexion, 2, u"Received premature eof while reading"_s}, ErreurDEnvoi::reseau()},
        {{Genre::connexion, 2, u"Connection refused"_s}, ErreurDEnvoi::injoignable()},
        {{Genre::connexion, 2, u"Failed to resolve hostname nulle.part (Name or service not known)"_s},
            ErreurDEnvoi::injoignable()},
        {{Genre::connexion, 2, u"Timeout connecting to 10.255.255.1"_s}, ErreurDEnvoi::injoignable()},
        {{Genre::connexion, 2,
             u"kex error : no match for method kex algos: server [diffie-hellman-group1-sha1], client [curve25519-sha256]"_s},
            ErreurDEnvoi::autre(algorithmes)},
        // No other English text of the library reaches a sentence, nor the server's words it quotes.
        {{Genre::connexion, 2, u"Unsupported key type"_s}, ErreurDEnvoi::reseau()},
        {{Genre::connexion, 2, u"Received SSH_MSG_DISCONNECT: 2:Too many authentication failures"_s},
            ErreurDEnvoi::reseau()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.echec.description.toStdString());
        EXPECT_EQ(trie(c.echec), c.attendue) << trie(c.echec).message().toStdString();
    }
}

// A server's status message goes into the user's sentence: whatever it holds, only a short plain
// text of it.
TEST(SFTPFailures, showOnlyAShortPlainTextOfTheServersMessage)
{
    const QString longue = u"refus\n\x1b[2J"_s + QString(64 << 10, u'x');
    const ErreurDEnvoi refus = trie(ErreurSSH{Genre::statutSFTP, 4, longue});
    const ErreurDEnvoi perdue = trie(ErreurSSH{Genre::statutSFTP, 7, longue});
    for (const ErreurDEnvoi& erreur : {refus, perdue}) {
        const QString message = erreur.message();
        EXPECT_LT(message.size(), 300);
        EXPECT_TRUE(message.contains(u"refus [2Jxxx"_s)) << message.toStdString();
        EXPECT_FALSE(message.contains(u'\n') || message.contains(u'\x1b'));
    }
}

TEST(SFTPFailures, keepSendErrorsAndFingerprintsAndMapLocalFilesLikeEveryProtocol)
{
    const ErreurDEnvoi muet = ErreurDEnvoi::sansReponse();
    EXPECT_EQ(trie(muet), muet);
    EXPECT_EQ(trie(ErreurDEnvoi::cleIllisible(u"x"_s)), ErreurDEnvoi::cleIllisible(u"x"_s));
    EXPECT_EQ(trie(HoteInconnu{u"SHA256:abc"_s}), ErreurDEnvoi::hoteInconnu(u"SHA256:abc"_s));
    EXPECT_EQ(trie(ErreurSysteme::depuisErrno(ENOENT)), ErreurDEnvoi::autre(u"Fichier introuvable."_s));
    EXPECT_EQ(trie(std::runtime_error("bizarre")), ErreurDEnvoi::autre(u"bizarre"_s));
}

TEST(SFTPFailures, giveTheirStatusCodeOnlyForStatusReplies)
{
    EXPECT_EQ(SFTP::codeDeStatut(std::make_exception_ptr(ErreurSSH{Genre::statutSFTP, 2, {}})), 2u);
    EXPECT_EQ(SFTP::codeDeStatut(std::make_exception_ptr(ErreurSSH{Genre::connexion, 2, {}})), std::nullopt);
    EXPECT_EQ(SFTP::codeDeStatut(std::make_exception_ptr(ErreurDEnvoi::dossierIntrouvable(u"/"_s))), std::nullopt);
    EXPECT_EQ(SFTP::codeDeStatut(nullptr), std::nullopt);
}

} // namespace
