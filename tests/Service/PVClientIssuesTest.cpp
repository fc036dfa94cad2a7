// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhrasesDesCodes.h"
#include "ServiceDeTest.h"

#include "support/SousLInterface.h"

#include <future>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Checks what a service answer becomes for the caller: a value, or a PVError with the sentence the
// user reads. A test first gives the test server an answer for a method and path, then makes the
// client call that reaches this path and compares the result. The repondre helper takes the path
// from "v1/", while serveur.repondre takes it whole, with "/api/". Sentences are expected in
// French unless a SousLInterface object is in scope.
TEST_F(AServiceClient, readsAnySuccessBodyThatIsNotAnObjectAsTheEmptyObject)
{
    // An empty body, plain text, an array and a lone string all end as {} without an error. The
    // 201 row is the counter-check: {"a":1} has to come through intact, so a client that returned
    // {} for everything would fail here.
    const struct {
        int statut;
        std::string corps;
        QJsonObject attendu;
    } cas[] = {
        {204, "", {}},
        {200, "", {}},
        {200, "pas du JSON", {}},
        {200, "[1,2]", {}},
        {200, "\"texte\"", {}},
        {201, R"({"a":1})", {{u"a"_s, 1}}},
    };
    for (const auto& c : cas) {
        repondre("GET", "v1/x", c.statut, c.corps);
        const auto resultat = client().request(u"GET"_s, u"v1/x"_s, std::nullopt, false);
        // ASSERT leaves the test at once, so the next line never dereferences a result that holds
        // an error.
        ASSERT_TRUE(resultat.aUneValeur()) << c.corps;
        EXPECT_EQ(*resultat, c.attendu) << c.corps;
    }
}

TEST_F(AServiceClient, failsWithBadResponseWhenASuccessLacksWhatTheOperationNeeds)
{
    // Each success falls short in its own way: broken JSON, which reads as {} and so lacks the
    // batch, a number inside fields, a url that is not text, and a token with nothing beside it.
    repondre("POST", "v1/batches", 200, "{pas du JSON");
    repondre("POST", "v1/batches/L/analyses", 200, R"({"fields":[1]})");
    repondre("POST", "v1/checkout", 200, R"({"url":42})");
    repondre("POST", "v1/auth/verify", 200, R"({"token":"t"})");
    EXPECT_EQ(client().openBatch(3).echec(), PVError::badResponse());
    EXPECT_EQ(client().analyze(u"L"_s, u"k"_s, "x", u"image/jpeg"_s, {}).echec(), PVError::badResponse());
    EXPECT_EQ(client().checkout(u"p"_s).echec(), PVError::badResponse());
    EXPECT_EQ(client().verify(u"a@b.fr"_s, u"1"_s, u"P"_s, {}).echec(), PVError::badResponse());
}

TEST_F(AServiceClient, wordsEveryCodeOfTheServiceInFrenchAndEnglish)
{
    for (const PhraseDUnCode& c : phrasesDesCodes()) {
        SCOPED_TRACE(c.code);
        // The code is pasted into the JSON without escaping, so it must hold no quote or
        // backslash. For refus the body is {"error":"refus","message":"texte du service"}, sent
        // with 422.
        repondre("POST", "v1/batches/L/analyses", c.statut,
            std::string(R"({"error":")") + c.code + R"(","message":"texte du service"})");
        const auto resultat = client().analyze(u"L"_s, u"k"_s, "x", u"image/jpeg"_s, {});
        ASSERT_FALSE(resultat.aUneValeur());
        const PVError& erreur = resultat.echec();
        // The error keeps the service's own message, yet the sentences checked below come from the
        // table: a known code takes precedence over that text.
        EXPECT_EQ(erreur, PVError::http(c.statut, QString::fromLatin1(c.code), u"texte du service"_s));
        EXPECT_EQ(erreur.errorDescription(), c.francais);
        // The same error object now answers in English, so the sentence is chosen when
        // errorDescription is called, not when the error is built. The guard ends with the loop
        // body, and the next code starts in French again.
        const SousLInterface anglais(LangueInterface::anglais);
        EXPECT_EQ(erreur.errorDescription(), c.anglais);
    }

    // The 32nd code carries the counts instead of a message.
    repondre("POST", "v1/batches", 402, R"({"error":"solde_insuffisant","required":3,"available":1,"message":"m"})");
    const PVError solde = client().openBatch(3).echec();
    EXPECT_EQ(solde, PVError::insufficientCredits(3, 1));
    EXPECT_EQ(solde.errorDescription(), u"Il faut 3 crédits, il en reste 1."_s);
    // Without the counts, the same code gives a general sentence. This French check has to stay
    // above the English guard, which holds until the end of the test.
    EXPECT_EQ(PVError::messageForCode(402, u"solde_insuffisant"_s, {}),
        u"Crédits épuisés. Rechargez votre compte depuis les réglages."_s);
    const SousLInterface anglais(LangueInterface::anglais);
    EXPECT_EQ(solde.errorDescription(), u"3 credits needed, 1 left."_s);
    EXPECT_EQ(PVError::messageForCode(401, u"jeton_invalide"_s, {}),
        u"Your session has expired. Sign in again in Settings."_s);
}

TEST_F(AServiceClient, fallsBackOnTheStatusForACodeItDoesNotKnow)
{
    // With an unknown code, 403, 401 and 503 have sentences of their own, while 404 shows the
    // service's message. An error or message that is not text, or a body that is not JSON, gives
    // "erreur" and a stock message. For the credits, 12.5 is not a whole number and available is
    // absent, so both counts become 0.
    const struct {
        int statut;
        std::string corps;
        PVError erreur;
        QString phrase;
    } cas[] = {
        {403, R"({"error":"autre","message":"m"})", PVError::http(403, u"autre"_s, u"m"_s),
            u"Ce compte est suspendu. Pour demander son déblocage, écrivez-nous depuis « Besoin d'aide ? », en bas de la colonne de gauche."_s},
        {401, R"({"error":"autre","message":"m"})", PVError::http(401, u"autre"_s, u"m"_s),
            u"Votre session a expiré. Reconnectez-vous depuis les réglages."_s},
        {503, R"({"error":"autre","message":"m"})", PVError::http(503, u"autre"_s, u"m"_s),
            u"Le service n'a pas répondu correctement. Réessayez dans un moment."_s},
        {404, R"({"error":"autre","message":"Introuvable ici"})", PVError::http(404, u"autre"_s, u"Introuvable ici"_s),
            u"Introuvable ici"_s},
        {400, R"({"error":7,"message":["m"]})", PVError::http(400, u"erreur"_s, u"le service a refusé la demande"_s),
            u"le service a refusé la demande"_s},
        {418, "<html>", PVError::http(418, u"erreur"_s, u"le service a refusé la demande"_s),
            u"le service a refusé la demande"_s},
        {402, R"({"error":"solde_insuffisant","required":12.5})", PVError::insufficientCredits(0, 0),
            u"Il faut 0 crédit, il en reste 0."_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.corps);
        repondre("GET", "v1/account", c.statut, c.corps);
        const PVError erreur = client().account().echec();
        EXPECT_EQ(erreur, c.erreur);
        EXPECT_EQ(erreur.errorDescription(), c.phrase);
    }
}

TEST_F(AServiceClient, reportsALostConnectionATimeOutAndAnUntrustedServerAsTransportFailures)
{
    // JSON allows leading spaces, so the full body would parse as {}. The expected failure
    // therefore comes from the transfer being cut, not from the content.
    serveur.repondre(
        "GET", "/api/v1/account", {200, std::string(3000, ' ') + "{}", ServeurHTTPSDeTest::Maniere::coupee});
    EXPECT_EQ(client().account().echec(), PVError::transport(u"La connexion a été perdue."_s));

    serveur.repondre("GET", "/api/v1/packs", {200, "{}", ServeurHTTPSDeTest::Maniere::retenue});
    PVClient presse = client();
    // The answer is held back, so only these limits can end the request; short ones keep the test
    // quick.
    presse.limites = {300ms, 600ms};
    const PVError delai = presse.packs().echec();
    EXPECT_EQ(delai, PVError::transport(u"Le service n'a pas répondu à temps."_s));
    EXPECT_EQ(delai.errorDescription(), u"Connexion impossible : Le service n'a pas répondu à temps."_s);
    EXPECT_FALSE(delai.fatalMessage());

    // With no trusted certificate left, the test server is refused. This step goes last because a
    // request made after it would meet the same refusal.
    SessionURL::faireConfianceEnTest({});
    EXPECT_EQ(client().referral().echec(), PVError::transport(u"La connexion sécurisée a échoué."_s));
}

TEST_F(AServiceClient, endsWithCancelledWhenTheStopIsRequested)
{
    serveur.repondre("POST", "/api/v1/batches/L/analyses", {200, "{}", ServeurHTTPSDeTest::Maniere::retenue});
    PVClient c = client();
    c.limites.totale = 20s; // a stop that does not work shows as a time-out
    std::stop_source arret;
    // The lambda uses c and arret by reference. Both are declared before the future, whose
    // destructor waits for the task, so they outlive it even if the ASSERT below leaves early.
    auto analyse = std::async(
        std::launch::async, [&] { return c.analyze(u"L"_s, u"k"_s, "x", u"image/jpeg"_s, {}, arret.get_token()); });
    // Waiting for the request to arrive makes the stop fall in the middle of the exchange rather
    // than before it.
    ASSERT_TRUE(serveur.attendreDesRequetes(1));
    arret.request_stop();
    const PVError erreur = analyse.get().echec();
    EXPECT_EQ(erreur, PVError::cancelled());
    EXPECT_EQ(erreur.errorDescription(), u"Analyse interrompue."_s);
    // The token is already stopped, so this call ends without sending anything: the server still
    // counts one request, the analysis.
    EXPECT_EQ(c.account(arret.get_token()).echec(), PVError::cancelled());
    EXPECT_EQ(serveur.requetes().size(), 1U);
}
