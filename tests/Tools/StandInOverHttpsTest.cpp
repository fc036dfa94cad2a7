// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in as a client meets it: its own process on loopback, over TLS with the test
// authority, through cpp-httplib's client.
#include "service-standin/ErreursDuService.h"
#include "support/StandInDuService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// RFC 7636, appendix B.
const QString verificateur = u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_s;
const QString defi = u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s;

// What came of one request, in plain values that outlive the client. Without an answer, statut
// stays 0 and erreur tells why; with one, corps keeps the exact bytes, and objet is empty when
// they are not a JSON object.
struct Reponse {
    int statut = 0;
    httplib::Error erreur = httplib::Error::Unknown;
    QJsonObject objet;
    QByteArray corps;
    QString location;

    // Gives an empty string when the answer holds no error, so comparing it with an expected code
    // fails without a crash.
    [[nodiscard]] QString code() const { return objet.value(u"error").toString(); }
};

// One stand-in for the whole suite; every test uses addresses of its own.
struct TheStandInOverHttps : ::testing::Test {
    // It lives from SetUpTestSuite to TearDownTestSuite, so accounts, provider settings and unused
    // failures pass from one test to the next. A test that programs something must use it up or
    // set it back.
    static inline std::unique_ptr<StandInDuService> standIn;

    static void SetUpTestSuite() { standIn = std::make_unique<StandInDuService>(); }
    static void TearDownTestSuite() { standIn.reset(); }
    void SetUp() override { ASSERT_TRUE(standIn->pret()) << standIn->erreur().toStdString(); }

    static std::unique_ptr<httplib::SSLClient> client(int port = standIn->portEcoute())
    {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        client->set_ca_cert_path(StandInDuService::certificatDeLAutorite().toStdString().c_str());
        client->enable_server_certificate_verification(true);
        client->set_read_timeout(10, 0);
        return client;
    }

    // The error is read first because it exists even without an answer, while status, body and
    // headers may be read only when there is one. Parsing a broken body gives a null document,
    // hence an empty objet and not a failure.
    static Reponse lire(const httplib::Result& resultat)
    {
        Reponse reponse;
        reponse.erreur = resultat.error();
        if (resultat) {
            reponse.statut = resultat->status;
            reponse.corps = QByteArray::fromStdString(resultat->body);
            reponse.objet = QJsonDocument::fromJson(reponse.corps).object();
            reponse.location = QString::fromStdString(resultat->get_header_value("Location"));
        }
        return reponse;
    }

    // An empty token sends no header at all. The service tells the two cases apart: no token gives
    // non_authentifie, an unknown one jeton_invalide.
    static httplib::Headers entetes(const QString& jeton)
    {
        if (jeton.isEmpty())
            return {};
        return {{"Authorization", "Bearer " + jeton.toStdString()}};
    }

    // Sends one request and waits for its outcome. The path comes without its leading slash, which
    // is added here. The body goes out with PUT and POST only, and a method other than GET, PUT or
    // DELETE is sent as a POST.
    static Reponse envoyer(const char* methode, const QString& chemin, const QJsonObject& corps = {},
        const QString& jeton = {}, httplib::SSLClient* avec = nullptr)
    {
        // Without a client from the caller, one is made for this request alone and closed on
        // return. A client passed in stays the caller's, with its own port and timeouts.
        std::unique_ptr<httplib::SSLClient> propre = avec ? nullptr : client();
        httplib::SSLClient& c = avec ? *avec : *propre;
        const std::string cible = '/' + chemin.toStdString();
        const std::string texte = QJsonDocument(corps).toJson(QJsonDocument::Compact).toStdString();
        const std::string m = methode;
        if (m == "GET")
            return lire(c.Get(cible, entetes(jeton)));
        if (m == "PUT")
            return lire(c.Put(cible, entetes(jeton), texte, "application/json"));
        if (m == "DELETE")
            return lire(c.Delete(cible, entetes(jeton)));
        return lire(c.Post(cible, entetes(jeton), texte, "application/json"));
    }

    // Creates the account through the test controls and opens its session in the same request,
    // without the code by email. If that is refused the token is empty, and the requests that
    // follow go out unauthenticated.
    static QString jetonDe(const QString& email, qint64 credits, bool suspendu = false)
    {
        return envoyer("POST", u"test/accounts"_s,
            QJsonObject{{u"email"_s, email}, {u"credits"_s, credits}, {u"session"_s, true}, {u"suspended"_s, suspendu}})
            .objet.value(u"token")
            .toString();
    }
    // An ASSERT needs a function that returns void, and it leaves only this function: the calling
    // test goes on, already marked as failed.
    static void programmer(const QJsonObject& panne)
    {
        ASSERT_EQ(envoyer("POST", u"test/failures"_s, panne).statut, 200);
    }

    // Asks for one analysis and returns its fields, empty if it was refused. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    static QJsonObject analyser(const QString& jeton, const QString& lot, const QString& cle, const QByteArray& image,
        const QString& langue, qint64* facture = nullptr)
    {
        // The limits of 500 characters and 5 tags are the ones that the language test checks in
        // the fields it gets back.
        const QJsonObject contexte{{u"language"_s, langue}, {u"captionMaxChars"_s, 500}, {u"targetTagCount"_s, 5},
            {u"extraInstructions"_s, u""_s}, {u"categories"_s, QJsonArray()}, {u"taxonomy"_s, u"mediatopic"_s},
            {u"photo"_s, QJsonObject{{u"existingTags"_s, QJsonArray()}, {u"orientation"_s, u"Paysage"_s}}}};
        const Reponse reponse = envoyer("POST", u"v1/batches/"_s + lot + u"/analyses"_s,
            QJsonObject{{u"idempotencyKey"_s, cle}, {u"imageBase64"_s, QString::fromLatin1(image.toBase64())},
                {u"mediaType"_s, u"image/jpeg"_s}, {u"context"_s, contexte}},
            jeton);
        EXPECT_EQ(reponse.statut, 200) << reponse.corps.toStdString();
        // A missing charge reads as -1, so it cannot pass for the 0 of a repeated request.
        if (facture)
            *facture = reponse.objet.value(u"creditsCharged").toInteger(-1);
        return reponse.objet.value(u"fields").toObject();
    }
};

TEST_F(TheStandInOverHttps, signsInWithTheCodeSentByEmailAndSignsOut)
{
    // The address is sent with spaces and capitals, then used below in its trimmed, lower-case
    // form: both must lead to the same account.
    ASSERT_EQ(envoyer("POST", u"v1/auth/code"_s, QJsonObject{{u"email"_s, u" Zoe@Example.org "_s}}).statut, 200);
    const QString code = envoyer("GET", u"test/last-code?email=zoe%40example.org"_s).objet.value(u"code").toString();
    const Reponse session = envoyer("POST", u"v1/auth/verify"_s,
        QJsonObject{{u"email"_s, u"zoe@example.org"_s}, {u"code"_s, code}, {u"device"_s, u"Poste de Zoé"_s}});
    ASSERT_EQ(session.statut, 200) << session.corps.toStdString();
    const QString jeton = session.objet.value(u"token").toString();
    // A new account starts with 10 credits. The parentheses around the object keep the
    // preprocessor from taking the commas inside the braces for separators of macro arguments.
    EXPECT_EQ(session.objet.value(u"account").toObject(),
        (QJsonObject{{u"email"_s, u"zoe@example.org"_s}, {u"credits"_s, 10}}));
    EXPECT_FALSE(session.objet.contains(u"referral"));

    EXPECT_EQ(envoyer("GET", u"v1/account"_s, {}, jeton).objet,
        (QJsonObject{{u"email"_s, u"zoe@example.org"_s}, {u"credits"_s, 10}, {u"reserved"_s, 0}}));
    EXPECT_EQ(envoyer("POST", u"v1/auth/signout"_s, {}, jeton).statut, 200);
    // The same token, accepted just before, must now be refused as invalid: signing out ends the
    // session on the service's side.
    const Reponse apres = envoyer("GET", u"v1/account"_s, {}, jeton);
    EXPECT_EQ(apres.statut, 401);
    EXPECT_EQ(apres.code(), u"jeton_invalide"_s);
}

TEST_F(TheStandInOverHttps, exchangesAProviderCodeOnlyWithTheVerifierOfItsChallenge)
{
    ASSERT_EQ(envoyer("POST", u"test/provider"_s,
                  QJsonObject{{u"provider"_s, u"apple"_s}, {u"email"_s, u"yan@example.org"_s}})
                  .statut,
        200);
    // Each call goes through the start page again and brings back a fresh code, bound to the
    // challenge. The client does not follow redirects by default, so the 302 and its address,
    // which carries the code, can be read here.
    const auto codeDeLaPage = [&] {
        const Reponse page = envoyer("GET", u"v1/auth/apple/start?challenge="_s + defi + u"&device=Poste%20de%20Yan"_s);
        EXPECT_EQ(page.statut, 302);
        const QUrl retour(page.location);
        EXPECT_EQ(retour.scheme(), u"pictavo"_s);
        return QUrlQuery(retour).queryItemValue(u"code"_s);
    };
    const auto echanger = [&](const QString& code, const QString& preuve) {
        return envoyer("POST", u"v1/auth/apple/exchange"_s, QJsonObject{{u"code"_s, code}, {u"verifier"_s, preuve}});
    };

    // This verifier is well formed, so only its digest, which does not match the challenge, can
    // have it refused.
    QString autre = verificateur;
    autre[0] = u'e';
    const QString premier = codeDeLaPage();
    const Reponse refus = echanger(premier, autre);
    EXPECT_EQ(refus.statut, 400);
    EXPECT_EQ(refus.code(), u"apple_requete"_s);
    // The failed attempt has used the code up, so even the right verifier comes too late. This is
    // why the successful exchange below asks for another code.
    EXPECT_EQ(echanger(premier, verificateur).code(), u"apple_requete"_s) << "a code serves once";

    const Reponse session = echanger(codeDeLaPage(), verificateur);
    ASSERT_EQ(session.statut, 200) << session.corps.toStdString();
    EXPECT_EQ(session.objet.value(u"account").toObject().value(u"email"), u"yan@example.org"_s);

    // A refusal by the provider comes back through the same redirect, with an error in place of
    // the code.
    envoyer("POST", u"test/provider"_s, QJsonObject{{u"provider"_s, u"apple"_s}, {u"error"_s, u"annule"_s}});
    EXPECT_EQ(
        envoyer("GET", u"v1/auth/apple/start?challenge="_s + defi).location, u"pictavo://connexion?error=annule"_s);
    envoyer("POST", u"test/provider"_s, QJsonObject{{u"provider"_s, u"apple"_s}});
}

TEST_F(TheStandInOverHttps, reservesCreditsForABatchAndReleasesWhatItDidNotUse)
{
    const QString jeton = jetonDe(u"lot@example.org"_s, 20);
    const Reponse ouverture = envoyer("POST", u"v1/batches"_s, QJsonObject{{u"photoCount"_s, 5}}, jeton);
    ASSERT_EQ(ouverture.statut, 200);
    // Opening a batch moves its photos from the available credits to the reserve: 20 becomes 15
    // available and 5 reserved.
    EXPECT_EQ(ouverture.objet.value(u"reserved"), 5);
    EXPECT_EQ(ouverture.objet.value(u"credits"), 15);
    EXPECT_EQ(ouverture.objet.value(u"analysis").toObject(),
        (QJsonObject{
            {u"maxImageEdge"_s, 1092}, {u"jpegQuality"_s, 0.72}, {u"concurrency"_s, 4}, {u"warmupFirst"_s, true}}));
    const QString lot = ouverture.objet.value(u"batchId").toString();

    // Each analysis takes one credit from the reserve, and the two have keys of their own so that
    // neither counts as a repeat: 5 goes down to 3.
    analyser(jeton, lot, lot + u":A"_s, "image A", u"fr"_s);
    analyser(jeton, lot, lot + u":B"_s, "image B", u"fr"_s);
    EXPECT_EQ(envoyer("GET", u"v1/account"_s, {}, jeton).objet.value(u"reserved"), 3);

    const Reponse fermeture
        = envoyer("POST", u"v1/batches/"_s + lot + u"/close"_s, QJsonObject{{u"reason"_s, u"terminé"_s}}, jeton);
    // The 3 unused credits return to the 15 available, which gives 18: the 20 at the start less
    // the two analyses.
    EXPECT_EQ(fermeture.objet, (QJsonObject{{u"released"_s, 3}, {u"available"_s, 18}}));
    EXPECT_EQ(envoyer("GET", u"v1/account"_s, {}, jeton).objet.value(u"reserved"), 0);

    // One photo more than the balance allows. The message is compared with itself, which leaves
    // its wording free while the other members must match exactly.
    const Reponse tropGrand = envoyer("POST", u"v1/batches"_s, QJsonObject{{u"photoCount"_s, 19}}, jeton);
    EXPECT_EQ(tropGrand.statut, 402);
    EXPECT_EQ(tropGrand.objet,
        (QJsonObject{{u"error"_s, u"solde_insuffisant"_s}, {u"message"_s, tropGrand.objet.value(u"message")},
            {u"required"_s, 19}, {u"available"_s, 18}}));
}

TEST_F(TheStandInOverHttps, answersARepeatedIdempotencyKeyWithTheKeptFieldsWithoutANewCharge)
{
    const QString jeton = jetonDe(u"cle@example.org"_s, 10);
    const QString lot
        = envoyer("POST", u"v1/batches"_s, QJsonObject{{u"photoCount"_s, 3}}, jeton).objet.value(u"batchId").toString();
    // Neither a charge nor a repeat gives -1, so a value that was never written shows up in the
    // checks.
    qint64 premiereFacture = -1;
    qint64 secondeFacture = -1;
    const QJsonObject premiere = analyser(jeton, lot, lot + u":P"_s, "image 1", u"en"_s, &premiereFacture);
    // The repeat takes nothing from the reserve either: of the 3 credits held, one is used and the
    // close below releases 2.
    const QJsonObject repetee = analyser(jeton, lot, lot + u":P"_s, "image 1", u"en"_s, &secondeFacture);
    EXPECT_EQ(repetee, premiere);
    EXPECT_EQ(premiereFacture, 1);
    EXPECT_EQ(secondeFacture, 0);

    // A lost answer is asked for again after the close, and still comes back as it was.
    EXPECT_EQ(envoyer("POST", u"v1/batches/"_s + lot + u"/close"_s, QJsonObject{{u"reason"_s, u"annulé"_s}}, jeton)
                  .objet.value(u"released"),
        2);
    EXPECT_EQ(analyser(jeton, lot, lot + u":P"_s, "image 1", u"en"_s), premiere);
}

TEST_F(TheStandInOverHttps, writesAnAnalysisInTheRequestedLanguageAndTranslatesItIntoAnother)
{
    const QString jeton = jetonDe(u"langues@example.org"_s, 10);
    const QString lot
        = envoyer("POST", u"v1/batches"_s, QJsonObject{{u"photoCount"_s, 3}}, jeton).objet.value(u"batchId").toString();
    // The image is the same and the keys differ, so the second request is a new analysis and not
    // the kept answer to the first; only the language can change the fields.
    const QJsonObject francais = analyser(jeton, lot, u"fr"_s, "la même image", u"fr"_s);
    const QJsonObject anglais = analyser(jeton, lot, u"en"_s, "la même image", u"en"_s);

    for (const QJsonObject& champs : {francais, anglais}) {
        EXPECT_FALSE(champs.value(u"title").toString().isEmpty());
        EXPECT_LE(champs.value(u"caption").toString().size(), 500);
        EXPECT_EQ(champs.value(u"tags").toArray().size(), 5);
        EXPECT_TRUE(champs.value(u"category").toString().startsWith(u"medtop:"_s));
        EXPECT_EQ(champs.value(u"country_code").toString().size(), 2);
    }
    EXPECT_NE(francais.value(u"title"), anglais.value(u"title"));
    EXPECT_EQ(francais.value(u"category"), anglais.value(u"category"));

    // Translating the French fields must give word for word what the English analysis wrote,
    // keywords included and in the same order. The tags of an analysis are called keywords here.
    const Reponse traduction = envoyer("POST", u"v1/batches/"_s + lot + u"/translations"_s,
        QJsonObject{{u"idempotencyKey"_s, u"t"_s}, {u"from"_s, u"fr"_s}, {u"to"_s, u"en"_s},
            {u"title"_s, francais.value(u"title")}, {u"caption"_s, francais.value(u"caption")},
            {u"keywords"_s, francais.value(u"tags")}},
        jeton);
    ASSERT_EQ(traduction.statut, 200) << traduction.corps.toStdString();
    EXPECT_EQ(traduction.objet.value(u"fields").toObject(),
        (QJsonObject{{u"title"_s, anglais.value(u"title")}, {u"caption"_s, anglais.value(u"caption")},
            {u"keywords"_s, anglais.value(u"tags")}}));
    // This request has a key of its own, so the answer kept for the previous translation cannot
    // stand in for the refusal.
    EXPECT_EQ(envoyer("POST", u"v1/batches/"_s + lot + u"/translations"_s,
                  QJsonObject{{u"idempotencyKey"_s, u"u"_s}, {u"from"_s, u"fr"_s}, {u"to"_s, u"it"_s}}, jeton)
                  .code(),
        u"langue_inconnue"_s);
}

TEST_F(TheStandInOverHttps, refusesSessionsWith401CreditWith402SuspendedAccountsWith403)
{
    const Reponse sansJeton = envoyer("GET", u"v1/account/purchases"_s);
    EXPECT_EQ(sansJeton.statut, 401);
    EXPECT_EQ(sansJeton.code(), u"non_authentifie"_s);
    const Reponse inconnu = envoyer("GET", u"v1/account"_s, {}, u"inconnu"_s);
    EXPECT_EQ(inconnu.statut, 401);
    EXPECT_EQ(inconnu.code(), u"jeton_invalide"_s);
    // A suspended account still receives a token, and the refusal comes when it is used: 403, not
    // the 401 of a bad session.
    const Reponse suspendu = envoyer("GET", u"v1/account"_s, {}, jetonDe(u"suspendu@example.org"_s, 10, true));
    EXPECT_EQ(suspendu.statut, 403);
    EXPECT_EQ(suspendu.code(), u"compte_suspendu"_s);
    EXPECT_EQ(envoyer("GET", u"v1/packs"_s, {}, u"inconnu"_s).statut, 200) << "the offer does not need a session";
    EXPECT_EQ(envoyer("GET", u"v1/inconnu"_s).statut, 404);

    // Every code, programmed on one request, comes back with its status.
    const QString jeton = jetonDe(u"codes@example.org"_s, 10);
    // Adding or removing a code breaks this count on purpose, so that the statuses expected below
    // are looked at again.
    ASSERT_EQ(ErreursDuService::codes().size(), 32);
    for (const QString& code : ErreursDuService::codes()) {
        SCOPED_TRACE(code.toStdString());
        // Without a count, a failure catches a single request. The GET that follows uses it up, so
        // each round meets its own code and not the previous one.
        programmer(QJsonObject{{u"method"_s, u"GET"_s}, {u"path"_s, u"v1/account"_s}, {u"error"_s, code}});
        const Reponse refus = envoyer("GET", u"v1/account"_s, {}, jeton);
        EXPECT_EQ(refus.code(), code);
        EXPECT_FALSE(refus.objet.value(u"message").toString().isEmpty());
        // The statuses 401, 402 and 403 belong to these four codes alone; any other code must
        // answer with an error from 400 to 599 outside those three.
        if (code == u"jeton_invalide" || code == u"non_authentifie")
            EXPECT_EQ(refus.statut, 401);
        else if (code == u"solde_insuffisant")
            EXPECT_EQ(refus.statut, 402);
        else if (code == u"compte_suspendu")
            EXPECT_EQ(refus.statut, 403);
        else
            EXPECT_TRUE(refus.statut >= 400 && refus.statut < 600 && (refus.statut < 401 || refus.statut > 403))
                << refus.statut;
    }
    EXPECT_EQ(envoyer("GET", u"v1/account"_s, {}, jeton).statut, 200) << "a failure catches one request";
}

TEST_F(TheStandInOverHttps, sendsAProgrammedBodyDropsTheConnectionOrAnswersLate)
{
    // Cut JSON arrives byte for byte with status 200, as if the service had succeeded, so a client
    // has to cope with a body it cannot parse.
    programmer(QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"body"_s, u"[1, 2"_s}});
    const Reponse brut = envoyer("GET", u"v1/packs"_s);
    EXPECT_EQ(brut.statut, 200);
    EXPECT_EQ(brut.corps, "[1, 2");

    // A status given with the body replaces the default 200.
    programmer(QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"status"_s, 503}, {u"body"_s, u"<html>"_s}});
    EXPECT_EQ(envoyer("GET", u"v1/packs"_s).statut, 503);

    // The request is received, then the connection closes without an answer: the client reports a
    // read error, not a failed connection, and statut keeps its initial 0.
    programmer(QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"drop"_s, true}});
    const Reponse coupee = envoyer("GET", u"v1/packs"_s);
    EXPECT_EQ(coupee.statut, 0);
    EXPECT_EQ(coupee.erreur, httplib::Error::Read);

    programmer(QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"delayMs"_s, 1500}});
    const auto presse = client();
    // The client waits 200 ms, given in microseconds, for an answer held back 1500 ms, so it gives
    // up first. The next request has the usual 10 s and succeeds.
    presse->set_read_timeout(0, 200'000);
    EXPECT_EQ(envoyer("GET", u"v1/packs"_s, {}, {}, presse.get()).erreur, httplib::Error::Read);
    EXPECT_EQ(envoyer("GET", u"v1/packs"_s).statut, 200);
}

TEST_F(TheStandInOverHttps, isReachedOnlyThroughTheTestAuthorityAndWithoutControlsOutsideTestMode)
{
    // Same server and same verification, but without the certificate of the test authority: the
    // handshake must stop before any request is answered.
    httplib::SSLClient sansAutorite("127.0.0.1", standIn->portEcoute());
    sansAutorite.enable_server_certificate_verification(true);
    EXPECT_EQ(sansAutorite.Get("/v1/packs").error(), httplib::Error::SSLServerVerification);

    StandInDuService horsTest(false);
    ASSERT_TRUE(horsTest.pret()) << horsTest.erreur().toStdString();
    const auto c = client(horsTest.portEcoute());
    EXPECT_EQ(
        envoyer("POST", u"v1/auth/code"_s, QJsonObject{{u"email"_s, u"hors@example.org"_s}}, {}, c.get()).statut, 200);
    // The sign-in route answers while the controls give 404, as an unknown path does.
    EXPECT_EQ(envoyer("GET", u"test/last-code"_s, {}, {}, c.get()).statut, 404);
    EXPECT_EQ(
        envoyer("POST", u"test/failures"_s, QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"drop"_s, true}}, {}, c.get())
            .statut,
        404);
    // The refused drop has left no trace: the offer, which it aimed at, still answers.
    EXPECT_EQ(envoyer("GET", u"v1/packs"_s, {}, {}, c.get()).statut, 200);
}

} // namespace
