// SPDX-License-Identifier: GPL-3.0-or-later
// What the client makes of the stand-in's failures: every error code of the service, success
// replies it cannot use, a connection dropped, a reply that comes too late, a stop.
#include "PhrasesDesCodes.h"
#include "StandInDeTest.h"

#include "support/SousLInterface.h"

#include <QDeadlineTimer>
#include <QJsonArray>

#include <chrono>
#include <future>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The requests a refusal is tried on, each where the service would send it.
enum class Requete { code, verification, google, apple, aide, compte, lot, analyse, traduction };

QString cheminDe(Requete requete)
{
    switch (requete) {
    case Requete::code: return u"v1/auth/code"_s;
    case Requete::verification: return u"v1/auth/verify"_s;
    case Requete::google: return u"v1/auth/google/exchange"_s;
    case Requete::apple: return u"v1/auth/apple/exchange"_s;
    case Requete::aide: return u"v1/support"_s;
    case Requete::compte: return u"v1/account"_s;
    case Requete::lot: return u"v1/batches"_s;
    case Requete::analyse: return u"v1/batches/*/analyses"_s;
    case Requete::traduction: return u"v1/batches/*/translations"_s;
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets the
    // compiler warn when a new request is not handled.
    return {};
}

// Turns an unexpected success into an error with a telling text, so that the comparison in the
// test fails with a readable message and `echec` is not called on a result that holds a value.
template <class T>
PVError erreurDe(const Resultat<T, PVError>& resultat)
{
    return resultat.aUneValeur() ? PVError::message(u"(the call succeeded)"_s) : resultat.echec();
}

// Sends the chosen request through the client and returns its error. The arguments are arbitrary,
// such as the batch "L": the programmed failure answers in place of the service, so no such batch
// or code has to exist.
PVError erreurDe(Requete requete, const PVClient& c)
{
    const QString email = u"zoe@example.org"_s;
    switch (requete) {
    case Requete::code: return erreurDe(c.requestCode(email));
    case Requete::verification: return erreurDe(c.verify(email, u"123456"_s, u"Poste"_s, u"PV-AMI"_s));
    case Requete::google: return erreurDe(c.exchange(FournisseurDeConnexion::google, u"c"_s, u"v"_s));
    case Requete::apple: return erreurDe(c.exchange(FournisseurDeConnexion::apple, u"c"_s, u"v"_s));
    case Requete::aide: return erreurDe(c.support({email, u"Sujet"_s, u"Message"_s, {}, std::nullopt}));
    case Requete::compte: return erreurDe(c.account());
    case Requete::lot: return erreurDe(c.openBatch(3));
    case Requete::analyse: return erreurDe(c.analyze(u"L"_s, u"L:1"_s, "x", u"image/jpeg"_s, {}));
    case Requete::traduction: return erreurDe(c.translate(u"L"_s, u"L:1:traduction"_s, {}));
    }
    return PVError::badResponse();
}

// The request that meets the code in the service's own use.
Requete requeteDuCode(const QString& code)
{
    // The prefixes of the two providers are tested first, then the groups below, and whatever
    // remains goes to the analysis. For example, "apple_requete" goes to the Apple exchange,
    // "surcharge" to the translation and "requete_invalide" to the analysis.
    if (code.startsWith(u"google_"))
        return Requete::google;
    if (code.startsWith(u"apple_"))
        return Requete::apple;
    const struct {
        QStringList codes;
        Requete requete;
    } groupes[] = {
        {{u"code_invalide"_s, u"code_inconnu"_s, u"compte_ancien"_s}, Requete::verification},
        {{u"email_invalide"_s, u"trop_de_demandes"_s, u"envoi_impossible"_s, u"envoi_non_configure"_s}, Requete::code},
        {{u"message_trop_court"_s, u"aide_indisponible"_s, u"piece_trop_lourde"_s}, Requete::aide},
        {{u"jeton_invalide"_s}, Requete::compte},
        {{u"compte_suspendu"_s, u"erreur_interne"_s}, Requete::lot},
        {{u"lot_ferme"_s, u"langue_inconnue"_s, u"surcharge"_s}, Requete::traduction},
    };
    for (const auto& groupe : groupes) {
        if (groupe.codes.contains(code))
            return groupe.requete;
    }
    // A code that is in none of the groups is tried on an analysis, so a new code needs an entry
    // above only if it belongs to another request.
    return Requete::analyse;
}

} // namespace

TEST_F(AClientOfTheStandIn, wordsEveryErrorCodeOfTheServiceInFrenchAndInEnglish)
{
    const Compte compte = ouvrirUnCompte();
    for (const PhraseDUnCode& c : phrasesDesCodes()) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        const Requete requete = requeteDuCode(code);
        // Programmed for two requests: the first is read in French, the second in English.
        programmerPanne({{u"path"_s, cheminDe(requete)}, {u"error"_s, code}, {u"times"_s, 2}});

        const PVError erreur = erreurDe(requete, client(compte.jeton));
        // Asserted first, because the code, status and sentences below have a meaning only for an
        // error that came as an HTTP reply. An unexpected success shows up here with its own text.
        ASSERT_EQ(erreur.cas(), PVError::Cas::http) << erreur.errorDescription().toStdString();
        EXPECT_EQ(erreur.code(), code);
        EXPECT_EQ(erreur.status(), c.statut);
        EXPECT_FALSE(erreur.texte().isEmpty()); // the stand-in's own message, kept
        EXPECT_EQ(erreur.errorDescription(), c.francais);
        EXPECT_EQ(erreur.fatalMessage(), c.fatale ? std::optional(c.francais) : std::nullopt);

        // Lives until the end of this turn of the loop, so the next code is read in French again.
        const SousLInterface anglais(LangueInterface::anglais);
        const PVError enAnglais = erreurDe(requete, client(compte.jeton));
        // The errors are equal although the interface language differs: what is compared is what
        // the service sent, and the sentence is chosen when it is asked for.
        EXPECT_EQ(enAnglais, erreur);
        EXPECT_EQ(enAnglais.errorDescription(), c.anglais);
        EXPECT_EQ(enAnglais.fatalMessage(), c.fatale ? std::optional(c.anglais) : std::nullopt);
    }

    // The 32nd code carries the counts of the balance instead of a message.
    programmerPanne({{u"path"_s, u"v1/batches"_s}, {u"error"_s, u"solde_insuffisant"_s},
        {u"extra"_s, QJsonObject{{u"required"_s, 3}, {u"available"_s, 1}}}, {u"times"_s, 2}});
    const PVError solde = client(compte.jeton).openBatch(3).echec();
    // The counts are taken from the extra fields of the reply, `required` and then `available`.
    // The account itself holds enough for a batch of 3, so they cannot come from its real balance.
    EXPECT_EQ(solde, PVError::insufficientCredits(3, 1));
    EXPECT_EQ(solde.errorDescription(), u"Il faut 3 crédits, il en reste 1."_s);
    EXPECT_EQ(solde.fatalMessage(),
        u"Crédits insuffisants : il en faut 3, il en reste 1. Rechargez votre compte depuis les réglages."_s);
    // Declared outside the loop, so English stays in force until the end of the test.
    const SousLInterface anglais(LangueInterface::anglais);
    const PVError soldeEnAnglais = client(compte.jeton).openBatch(3).echec();
    EXPECT_EQ(soldeEnAnglais.errorDescription(), u"3 credits needed, 1 left."_s);
    EXPECT_EQ(
        soldeEnAnglais.fatalMessage(), u"Not enough credits: 3 needed, 1 left. Top up your account in Settings."_s);
}

TEST_F(AClientOfTheStandIn, takesTheDefaultsOrFailsWithBadResponseOnASuccessItCannotUse)
{
    // The rows show the rule. A reply without what the caller needs to go on, such as a batch
    // identifier, the fields of an analysis, a payment address or a usable account, is a bad
    // response. A page that only informs falls back on defaults: zero credits, no packs, nothing
    // released.
    const struct {
        const char* nom;
        const char* chemin;
        int statut;
        const char* corps;
        std::function<void(const PVClient&)> verifier;
    } cas[] = {
        {"a batch opened with a body that is not JSON", "v1/batches", 200,
            "{\"batchId\":", [](const PVClient& c) { EXPECT_EQ(c.openBatch(3).echec(), PVError::badResponse()); }},
        {"a batch id that is a number", "v1/batches", 201, R"({"batchId":12,"reserved":3})",
            [](const PVClient& c) { EXPECT_EQ(c.openBatch(3).echec(), PVError::badResponse()); }},
        {"an analysis whose fields are a text", "v1/batches/*/analyses", 200, R"({"fields":"titre","credits":4})",
            [](const PVClient& c) {
                // The fields are there but as a text instead of an object, which counts as missing
                // even though the reply is valid JSON with a success status.
                EXPECT_EQ(c.analyze(u"L"_s, u"k"_s, "x", u"image/jpeg"_s, {}).echec(), PVError::badResponse());
            }},
        {"a translation without fields", "v1/batches/*/translations", 200, R"({"creditsCharged":1})",
            [](const PVClient& c) { EXPECT_EQ(c.translate(u"L"_s, u"k"_s, {}).echec(), PVError::badResponse()); }},
        {"a checkout whose address is a number", "v1/checkout", 200, R"({"url":42})",
            [](const PVClient& c) { EXPECT_EQ(c.checkout(u"pack-50"_s).echec(), PVError::badResponse()); }},
        {"a sign-in whose account is a list", "v1/auth/verify", 200, R"({"token":"t","account":[]})",
            [](const PVClient& c) {
                EXPECT_EQ(c.verify(u"a@b.fr"_s, u"1"_s, u"P"_s, {}).echec(), PVError::badResponse());
            }},
        {"an account page in HTML", "v1/account", 200, "<html><body>Maintenance</body></html>",
            [](const PVClient& c) { EXPECT_EQ(*c.account(), EtatDuCompte{}); }},
        {"an offer that is a list", "v1/packs", 200, "[1,2]",
            [](const PVClient& c) {
                const Offre offre = *c.packs();
                EXPECT_TRUE(offre.packs.isEmpty());
                // Without a list from the service, English and French are still offered.
                EXPECT_EQ(
                    offre.langues, (QList<MetadataLanguage>{MetadataLanguage::anglais, MetadataLanguage::francais}));
            }},
        {"a close answered without a body", "v1/batches/*/close", 204, "",
            [](const PVClient& c) {
                // A 204 has no body to read, yet the batch is closed, so the call succeeds with
                // both counts at zero.
                EXPECT_EQ(*c.closeBatch(u"L"_s, u"annulé"_s), (PVClient::Liberation{0, 0}));
            }},
        {"a purchase that is an empty object", "v1/account/purchases", 200, R"({"purchases":[{}]})",
            [](const PVClient& c) {
                const auto achats = *c.purchases();
                ASSERT_EQ(achats.size(), 1);
                EXPECT_EQ(achats[0].credits, 0);
                EXPECT_FALSE(achats[0].date);
                // The reply gives no identifier, but the record still gets one that is not null.
                // The entry is kept with zero credits and no date rather than dropped.
                EXPECT_FALSE(achats[0].id.isNull());
            }},
    };
    const PVClient c = client(ouvrirUnCompte().jeton);
    for (const auto& panne : cas) {
        SCOPED_TRACE(panne.nom);
        // Replaces one reply with the row's status and body. The row's check makes a single call,
        // so nothing of it is left for the next row.
        programmerPanne({{u"path"_s, QLatin1String(panne.chemin)}, {u"status"_s, panne.statut},
            {u"body"_s, QString::fromUtf8(panne.corps)}});
        panne.verifier(c);
    }
}

// The service's texts bring no control character into the library; a caption keeps its line
// breaks.
TEST_F(AClientOfTheStandIn, dropsTheControlCharactersOfTheServicesTexts)
{
    programmerPanne({{u"path"_s, u"v1/batches/*/analyses"_s}, {u"status"_s, 200},
        {u"body"_s,
            uR"({"fields":{"title":"Port\u0000 du soir","caption":"Bateaux\u001b[0m\nau port\u007f",)"
            uR"("keywords":["ba\u0000teau","\u0001"]},"credits":4})"_s}});
    const PVClient c = client(ouvrirUnCompte().jeton);
    const auto travail = c.analyze(u"L"_s, u"k"_s, "x", u"image/jpeg"_s, {});
    ASSERT_TRUE(travail.aUneValeur());
    EXPECT_EQ(travail->fields.value(u"title"_s).toString(), u"Port du soir"_s);
    // Only the escape character itself is dropped: the "[0m" after it is ordinary text and stays.
    // The line break is kept, and the delete character at the end goes as well.
    EXPECT_EQ(travail->fields.value(u"caption"_s).toString(), u"Bateaux[0m\nau port"_s);
    // A keyword made of nothing but a control character becomes an empty text and keeps its place
    // in the list.
    EXPECT_EQ(travail->fields.value(u"keywords"_s).toArray(), (QJsonArray{u"bateau"_s, u""_s}));
}

TEST_F(AClientOfTheStandIn, reportsADroppedConnectionAsLostAndStartsAfreshOnTheNextCall)
{
    const Compte compte = ouvrirUnCompte();
    const PVClient c = client(compte.jeton);
    programmerPanne({{u"path"_s, u"v1/account"_s}, {u"drop"_s, true}});
    const PVError perdue = c.account().echec();
    // The sentence is part of a transport error, unlike that of a service code. It is in the
    // interface language of the moment when the call failed, so the English failure further down
    // is compared with an English text.
    EXPECT_EQ(perdue, PVError::transport(u"La connexion a été perdue."_s));
    EXPECT_EQ(perdue.errorDescription(), u"Connexion impossible : La connexion a été perdue."_s);
    EXPECT_FALSE(perdue.fatalMessage());
    // The same client object is used again: the lost connection must not prevent the next request.
    EXPECT_EQ(*c.account(), (EtatDuCompte{compte.email, 25, 0}));

    const auto lot = c.openBatch(1);
    ASSERT_TRUE(lot.aUneValeur());
    // Limited to POST and to the analyses of a batch. The batch is opened beforehand, so the drop
    // hits the analysis alone.
    programmerPanne({{u"method"_s, u"POST"_s}, {u"path"_s, u"v1/batches/*/analyses"_s}, {u"drop"_s, true}});
    const SousLInterface anglais(LangueInterface::anglais);
    const PVError enAnglais = c.analyze(lot->id, u"1"_s, "x", u"image/jpeg"_s, {}).echec();
    EXPECT_EQ(enAnglais, PVError::transport(u"The connection was lost."_s));
    EXPECT_EQ(enAnglais.errorDescription(), u"Cannot connect: The connection was lost."_s);
}

TEST_F(AClientOfTheStandIn, givesUpOnAReplyThatTakesLongerThanItsLimits)
{
    // The stand-in holds its reply far longer than the limits the client is given here.
    programmerPanne({{u"path"_s, u"v1/packs"_s}, {u"delayMs"_s, 30'000}});
    PVClient presse = client();
    presse.limites = {300ms, 600ms};
    const PVError delai = presse.packs().echec();
    EXPECT_EQ(delai, PVError::transport(u"Le service n'a pas répondu à temps."_s));
    EXPECT_EQ(delai.errorDescription(), u"Connexion impossible : Le service n'a pas répondu à temps."_s);
    EXPECT_FALSE(delai.fatalMessage());
    // The failure caught one request only: with the usual limits the next one is answered.
    EXPECT_EQ(client().packs()->welcomeCredits, 10);
}

TEST_F(AClientOfTheStandIn, endsACallWithCancelledWhenItsStopIsRequested)
{
    const Compte compte = ouvrirUnCompte();
    PVClient c = client(compte.jeton);
    const auto lot = c.openBatch(1);
    ASSERT_TRUE(lot.aUneValeur());
    programmerPanne({{u"path"_s, u"v1/batches/*/analyses"_s}, {u"delayMs"_s, 30'000}});
    // Shorter than the 30 seconds of delay, so a call that ignored its stop would fail on its time
    // limit instead of returning the reply.
    c.limites.totale = 20s; // a stop that does not work shows as a time-out
    // Removes the account and batch requests from the journal, which the loop below watches to
    // learn that the analysis has arrived.
    oublierLesRequetes();

    std::stop_source arret;
    // The call blocks until it ends, so it runs on its own thread while this one waits for the
    // request to arrive and then asks for the stop.
    auto analyse = std::async(
        std::launch::async, [&] { return c.analyze(lot->id, u"1"_s, "x", u"image/jpeg"_s, {}, arret.get_token()); });
    // The request has reached the stand-in, which holds its reply.
    for (const QDeadlineTimer limite(60s); requetes().isEmpty() && !limite.hasExpired();)
        std::this_thread::sleep_for(50ms);
    // Stopping earlier could end the call before it had sent anything, which would test another
    // case. This assertion makes sure that the request is in flight.
    ASSERT_EQ(requetes().size(), 1);
    arret.request_stop();
    const PVError erreur = analyse.get().echec();
    EXPECT_EQ(erreur, PVError::cancelled());
    EXPECT_EQ(erreur.errorDescription(), u"Analyse interrompue."_s);
    EXPECT_FALSE(erreur.fatalMessage());

    // A call whose stop was requested before it starts sends nothing.
    EXPECT_EQ(c.closeBatch(lot->id, u"annulé"_s, arret.get_token()).echec(), PVError::cancelled());
    EXPECT_EQ(requetes().size(), 1);
    const SousLInterface anglais(LangueInterface::anglais);
    // The error caught earlier under French now reads in English, since this sentence is chosen
    // when it is asked for.
    EXPECT_EQ(erreur.errorDescription(), u"Analysis stopped."_s);
}
