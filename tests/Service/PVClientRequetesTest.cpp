// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceDeTest.h"

#include <QTimeZone>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// Describes the requests of the client as rows of one table, each with a call and the method,
// path, token and body the server should receive. One test runs the rows with a token and compares
// what arrived; another runs those that need a token without one and expects nothing to arrive.
// The remaining tests cover how the address is built and the refusal of plain http. The small
// builders before the table supply the larger arguments, so their values and the expected JSON
// must change together.
struct Cas {
    const char* nom;
    // The rows discard the result of the call, since the checks look at what the server received
    // and not at what the client returned.
    std::function<void(const PVClient&)> appel;
    const char* methode;
    const char* chemin;
    // Tells whether the header is expected when the client holds a token, not whether the call
    // needs one: packs and support are true here, yet also work signed out.
    bool avecJeton;
    const char* corps; // the expected JSON body; nullptr for none
};

// Sets only part of the context, so that the analyze row also shows what unset fields become:
// empty strings, and "mediatopic" for the taxonomy. The language, limits and categories land at
// the top of "context", while the city, tags and orientation go under "photo".
AnalysisContext contexte()
{
    AnalysisContext c;
    c.language = u"fr"_s;
    c.captionMaxChars = 200;
    c.targetTagCount = 25;
    c.categories = {u"Sport"_s};
    c.city = u"Lyon"_s;
    c.lieuARevoir = true;
    c.existingTags = {u"pont"_s, u"rivière"_s};
    c.orientation = u"Carré"_s;
    return c;
}

// One setting has a value and the other has none. The second must still be sent, with
// "value":null, rather than lose its key.
QList<ReglageEnvoye> deuxReglages()
{
    // The explicit UTC zone keeps the result the same on any machine, and the 250 ms show that
    // milliseconds are kept: 14:07:09.250 becomes "2024-03-05T14:07:09.250Z".
    const QDateTime date(QDate(2024, 3, 5), QTime(14, 7, 9, 250), QTimeZone::utc());
    return {{u"defauts"_s, ObjetJsonOrdonne{{u"auteur"_s, u"A"_s}}, date}, {u"serveur:abc"_s, std::nullopt, date}};
}

// A title given as a null string still travels, as "title":"", and the expected body names no
// other text. The languages go out as the codes "zh" and "en".
DemandeDeTraduction titreVideDuChinois()
{
    DemandeDeTraduction d;
    d.de = MetadataLanguage::chinois;
    d.vers = MetadataLanguage::anglais;
    d.titre = QString();
    return d;
}

// Some rows differ only by an edge case. A null referral leaves "referralCode" out of the body,
// the sign-in provider changes only the path, and an empty list of settings still sends
// "items":[]. Binary data goes as base64: the bytes ff d8 ff become "/9j/", and "abc" becomes
// "YWJj".
const Cas lesRequetes[] = {
    {"requestCode", [](const PVClient& c) { (void)c.requestCode(u"a@b.fr"_s); }, "POST", "/api/v1/auth/code", false,
        R"({"email":"a@b.fr"})"},
    {"verify", [](const PVClient& c) { (void)c.verify(u"a@b.fr"_s, u"123456"_s, u"Poste"_s, u"AMI20"_s); }, "POST",
        "/api/v1/auth/verify", false, R"({"email":"a@b.fr","code":"123456","device":"Poste","referralCode":"AMI20"})"},
    {"verify without referral", [](const PVClient& c) { (void)c.verify(u"a@b.fr"_s, u"1"_s, u"P"_s, QString()); },
        "POST", "/api/v1/auth/verify", false, R"({"email":"a@b.fr","code":"1","device":"P"})"},
    {"exchange google", [](const PVClient& c) { (void)c.exchange(FournisseurDeConnexion::google, u"c"_s, u"v"_s); },
        "POST", "/api/v1/auth/google/exchange", false, R"({"code":"c","verifier":"v"})"},
    {"exchange apple", [](const PVClient& c) { (void)c.exchange(FournisseurDeConnexion::apple, u"c"_s, u"v"_s); },
        "POST", "/api/v1/auth/apple/exchange", false, R"({"code":"c","verifier":"v"})"},
    {"signOut", [](const PVClient& c) { (void)c.signOut(); }, "POST", "/api/v1/auth/signout", true, nullptr},
    {"account", [](const PVClient& c) { (void)c.account(); }, "GET", "/api/v1/account", true, nullptr},
    {"revokeOtherDevices", [](const PVClient& c) { (void)c.revokeOtherDevices(); }, "POST",
        "/api/v1/account/devices/revoke-others", true, nullptr},
    {"referral", [](const PVClient& c) { (void)c.referral(); }, "GET", "/api/v1/account/referral", true, nullptr},
    {"fetchSettings", [](const PVClient& c) { (void)c.fetchSettings(); }, "GET", "/api/v1/account/settings", true,
        nullptr},
    {"pushSettings", [](const PVClient& c) { (void)c.pushSettings(deuxReglages()); }, "PUT", "/api/v1/account/settings",
        true,
        R"({"items":[{"key":"defauts","value":{"auteur":"A"},"updatedAt":"2024-03-05T14:07:09.250Z"},)"
        R"({"key":"serveur:abc","value":null,"updatedAt":"2024-03-05T14:07:09.250Z"}]})"},
    {"pushSettings of nothing", [](const PVClient& c) { (void)c.pushSettings({}); }, "PUT", "/api/v1/account/settings",
        true, R"({"items":[]})"},
    {"packs", [](const PVClient& c) { (void)c.packs(); }, "GET", "/api/v1/packs", true, nullptr},
    {"checkout", [](const PVClient& c) { (void)c.checkout(u"pack-100"_s); }, "POST", "/api/v1/checkout", true,
        R"({"packId":"pack-100"})"},
    {"purchases", [](const PVClient& c) { (void)c.purchases(); }, "GET", "/api/v1/account/purchases", true, nullptr},
    {"support",
        [](const PVClient& c) {
            (void)c.support({u"a@b.fr"_s, u"Sujet"_s, u"Texte"_s, u"v1.0"_s, MessageDAide::Piece{u"x.png"_s, "abc"}});
        },
        "POST", "/api/v1/support", true,
        R"({"email":"a@b.fr","sujet":"Sujet","message":"Texte","contexte":"v1.0","piece":{"nom":"x.png","base64":"YWJj"}})"},
    {"openBatch", [](const PVClient& c) { (void)c.openBatch(12); }, "POST", "/api/v1/batches", true,
        R"({"photoCount":12})"},
    {"closeBatch", [](const PVClient& c) { (void)c.closeBatch(u"L-1"_s, u"terminé"_s); }, "POST",
        "/api/v1/batches/L-1/close", true, R"({"reason":"terminé"})"},
    {"analyze",
        [](const PVClient& c) {
            (void)c.analyze(u"L-1"_s, u"L-1:P"_s, QByteArray("\xff\xd8\xff", 3), u"image/jpeg"_s, contexte());
        },
        "POST", "/api/v1/batches/L-1/analyses", true,
        R"({"idempotencyKey":"L-1:P","imageBase64":"/9j/","mediaType":"image/jpeg","context":{"language":"fr",)"
        R"("captionMaxChars":200,"targetTagCount":25,"extraInstructions":"","categories":["Sport"],)"
        R"("taxonomy":"mediatopic","photo":{"dateText":"","location":"","city":"Lyon","department":"","region":"",)"
        R"("country":"","countryCode":"","contextNote":"","lieuARevoir":true,"imposedCategory":"",)"
        R"("existingTags":["pont","rivière"],"orientation":"Carré"}}})"},
    {"translate", [](const PVClient& c) { (void)c.translate(u"L-1"_s, u"L-1:P:traduction"_s, titreVideDuChinois()); },
        "POST", "/api/v1/batches/L-1/translations", true,
        R"({"idempotencyKey":"L-1:P:traduction","from":"zh","to":"en","title":""})"},
};
} // namespace

TEST_F(AServiceClient, sendsEachRequestWithItsMethodPathTokenAndBody)
{
    for (const Cas& cas : lesRequetes) {
        SCOPED_TRACE(cas.nom);
        // Comparing with the count before the call catches a request that was never sent as well
        // as one sent twice.
        const std::size_t avant = serveur.requetes().size();
        cas.appel(client());
        // Must stop the test on a mismatch: derniere() would otherwise return the request of an
        // earlier row and the checks below would judge the wrong one.
        ASSERT_EQ(serveur.requetes().size(), avant + 1);
        const auto recue = derniere();
        EXPECT_EQ(recue.methode, cas.methode);
        EXPECT_EQ(recue.chemin, cas.chemin);
        // Expected on every row, including GET and the POST requests without a body.
        EXPECT_EQ(recue.entetes.at("content-type"), "application/json");
        if (cas.avecJeton)
            EXPECT_EQ(recue.entetes.at("authorization"), "Bearer jeton-1");
        else
            EXPECT_FALSE(recue.aLEntete("authorization"));
        if (cas.corps) {
            EXPECT_EQ(json(recue.corps), json(cas.corps)) << recue.corps;
            // JSON escapes a line break inside a string, so a raw one could only come from
            // indented output. This holds the body to the compact form.
            EXPECT_EQ(recue.corps.find('\n'), std::string::npos);
        } else {
            EXPECT_TRUE(recue.corps.empty()) << recue.corps;
        }
    }
}

TEST_F(AServiceClient, failsWithoutATokenBeforeSendingAnythingWhereTheTokenIsNeeded)
{
    const PVClient sansJeton = client(std::nullopt);
    for (const Cas& cas : lesRequetes) {
        // Leaves out the sign-in rows, which carry no token, and the two calls that work signed
        // out. The string_view makes this a comparison of text, where two const char* would
        // compare addresses.
        if (!cas.avecJeton || std::string_view(cas.chemin) == "/api/v1/packs"
            || std::string_view(cas.chemin) == "/api/v1/support")
            continue;
        SCOPED_TRACE(cas.nom);
        cas.appel(sansJeton);
    }
    // One check after the loop covers all its calls, as a single request sent by any of them would
    // show here.
    EXPECT_TRUE(serveur.requetes().empty());
    EXPECT_EQ(sansJeton.account().echec(), PVError::notSignedIn());

    // The offer and the help form go without it.
    EXPECT_TRUE(sansJeton.packs().aUneValeur());
    EXPECT_TRUE(sansJeton.support({}).aUneValeur());
    // The two requests are packs and support. The account call above would raise the count too if
    // it had reached the server.
    ASSERT_EQ(serveur.requetes().size(), 2U);
    for (const auto& recue : serveur.requetes())
        EXPECT_FALSE(recue.aLEntete("authorization"));
}

TEST_F(AServiceClient, joinsTheBaseAddressAndThePathWithOneSlash)
{
    // The base may end with a slash or not, have several segments or be empty. "api" and "api/"
    // must give the same path, and an empty base must not lead to "//v1/account".
    const struct {
        QString base;
        const char* chemin;
    } cas[] = {
        {u"api"_s, "/api/v1/account"},
        {u"api/"_s, "/api/v1/account"},
        {u"a/b"_s, "/a/b/v1/account"},
        {QString(), "/v1/account"},
    };
    for (const auto& c : cas) {
        const PVClient autre{serveur.adresse(c.base), u"j"_s, {}};
        (void)autre.account();
        EXPECT_EQ(derniere().chemin, c.chemin) << c.base.toStdString();
    }
    (void)client().closeBatch(u"a b?c"_s, u"annulé"_s);
    // The identifier stays a single piece of the path. A question mark sent as it is would begin
    // the query and end the path at "a b", so it has to be encoded on the way; the server reports
    // the path decoded.
    EXPECT_EQ(derniere().chemin, "/api/v1/batches/a b?c/close");
}

TEST_F(AServiceClient, neverSendsTheTokenToAnAddressInClearText)
{
    // The .invalid domain is reserved and never resolves, so nothing can answer here. The sentence
    // expected below concerns the address itself, which shows that the refusal does not come from
    // a failed connection.
    const PVClient enClair{QUrl(u"http://service.invalid/api"_s), u"jeton-1"_s, {}};
    const auto resultat = enClair.account();
    ASSERT_FALSE(resultat.aUneValeur());
    EXPECT_EQ(resultat.echec().cas(), PVError::Cas::transport);
    EXPECT_EQ(
        resultat.echec().errorDescription(), u"Connexion impossible : L'adresse du service n'est pas sécurisée."_s);
}
