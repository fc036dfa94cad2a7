// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/PVError.h"

#include "support/SousLInterface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Checks the sentences of PVError alone, without a client or a server. Errors are built directly,
// then read in two ways: errorDescription gives the sentence for the user, and fatalMessage gives
// a text when a whole run must stop, or nothing when it can go on. Both depend on the interface
// language at the time of the call, which SousLInterface changes for its scope.
TEST(AServiceError, takesTheSingularOfTheCreditsSentenceByTheRuleOfTheLanguage)
{
    // Zero is where the languages part: French takes the singular for 0 and 1, "0 crédit", while
    // English keeps it for 1 alone, "0 credits".
    const struct {
        LangueInterface langue;
        qint64 requis;
        QString phrase;
    } cas[] = {
        {LangueInterface::francais, 0, u"Il faut 0 crédit, il en reste 0."_s},
        {LangueInterface::francais, 1, u"Il faut 1 crédit, il en reste 0."_s},
        {LangueInterface::francais, 2, u"Il faut 2 crédits, il en reste 0."_s},
        {LangueInterface::anglais, 1, u"1 credit needed, 0 left."_s},
        {LangueInterface::anglais, 0, u"0 credits needed, 0 left."_s},
    };
    for (const auto& c : cas) {
        const SousLInterface langue(c.langue);
        EXPECT_EQ(PVError::insufficientCredits(c.requis, 0).errorDescription(), c.phrase);
    }
}

TEST(AServiceError, describesEachCase)
{
    EXPECT_EQ(PVError::message(u"Phrase prête."_s).errorDescription(), u"Phrase prête."_s);
    EXPECT_EQ(PVError::notSignedIn().errorDescription(), u"Aucun compte connecté."_s);
    EXPECT_EQ(PVError::badResponse().errorDescription(), u"Réponse inattendue du service."_s);
    EXPECT_EQ(PVError::transport(u"Le service est injoignable."_s).errorDescription(),
        u"Connexion impossible : Le service est injoignable."_s);
    const SousLInterface anglais(LangueInterface::anglais);
    EXPECT_EQ(PVError::notSignedIn().errorDescription(), u"No account signed in."_s);
}

TEST(AServiceError, stopsAWholeRunOnlyForTheAccountTheSessionOrTheLanguage)
{
    const QString langue = u"Le service ne sait pas encore rédiger dans cette langue : choisissez-en une autre."_s;
    // A 402 or 401 stops the run whatever its code, and jeton_invalide does so even with status
    // 400. The code requete_invalide depends on its message: "langue xx inconnue" concerns the
    // whole run, "trop de mots-clés" only one photo.
    const struct {
        PVError erreur;
        std::optional<QString> fatal;
    } cas[] = {
        {PVError::insufficientCredits(3, 1),
            u"Crédits insuffisants : il en faut 3, il en reste 1. Rechargez votre compte depuis les réglages."_s},
        {PVError::http(402, u"autre"_s, u"Payez d'abord."_s), u"Payez d'abord."_s},
        {PVError::http(401, u"autre"_s, u"m"_s), u"Votre session a expiré. Reconnectez-vous depuis les réglages."_s},
        {PVError::http(400, u"jeton_invalide"_s, u"m"_s),
            u"Votre session a expiré. Reconnectez-vous depuis les réglages."_s},
        {PVError::http(400, u"requete_invalide"_s, u"langue xx inconnue"_s), langue},
        {PVError::http(400, u"langue_inconnue"_s, u"m"_s), langue},
        {PVError::http(400, u"requete_invalide"_s, u"trop de mots-clés"_s), std::nullopt},
        {PVError::http(422, u"refus"_s, u"m"_s), std::nullopt},
        {PVError::http(503, u"surcharge"_s, u"m"_s), std::nullopt},
        {PVError::notSignedIn(), u"Connectez-vous à votre compte Pictavo pour lancer une analyse."_s},
        {PVError::transport(u"x"_s), std::nullopt},
        {PVError::message(u"x"_s), std::nullopt},
        {PVError::cancelled(), std::nullopt},
        {PVError::badResponse(), std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.erreur.fatalMessage(), c.fatal) << c.erreur.errorDescription().toStdString();

    // The message also changes the ordinary description, which no longer speaks of a photo's
    // fields.
    EXPECT_EQ(PVError::http(400, u"requete_invalide"_s, u"langue xx inconnue"_s).errorDescription(), langue);
}

TEST(AServiceError, joinsTheTwoSentencesOfSpentCreditsWithoutASpaceInChinese)
{
    const SousLInterface chinois(LangueInterface::chinois);
    // Dereferencing relies on spent credits always being fatal, as the table of the previous test
    // requires.
    const QString fatal = *PVError::insufficientCredits(3, 1).fatalMessage();
    EXPECT_TRUE(fatal.endsWith(u"。请在设置中为账户充值。"_s)) << fatal.toStdString();
    // The guard is still in scope, so traduire gives the Chinese sentence; the check looks for it
    // with a space in front.
    EXPECT_FALSE(fatal.contains(u' ' + traduire(u"Rechargez votre compte depuis les réglages."_s)));
}
