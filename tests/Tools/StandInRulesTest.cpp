// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in's rules reached without a socket, on a clock the tests move.
#include "service-standin/ServiceSimule.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Hands requests straight to ServiceSimule, with no socket, and checks the status, error code and
// JSON of its replies. Each test gets its own fixture, and so its own service and clock. The
// service reads the time from the fixture's instant, so a test reaches an expiry by adding seconds
// instead of waiting. Most requests pass through appeler, and the helpers built on it prepare what
// the tests start from: an account with a session, an emailed code, an open batch. State builds up
// in the service within a test, so the order of calls matters.
struct AStandIn : ::testing::Test {
    // Declared before the service, whose clock reads it: members are initialised in declaration
    // order. The purchases test spells this date out in its expected strings.
    QDateTime instant = QDateTime(QDate(2024, 3, 5), QTime(14, 0), Qt::UTC);
    // The leading true turns the test/ routes on, and the address is the one checkout links start
    // with. The clock captures this, so every call sees the current value of instant.
    ServiceSimule service{{true, u"https://127.0.0.1:4430"_s, [this] { return instant; }, {}}};

    // Paths are written without a leading slash. An empty token sends no authorization and an
    // empty object sends no body at all, not "{}".
    ReponseHttp appeler(const QString& methode, const QString& chemin, const QJsonObject& corps = {},
        const QString& jeton = {}, const QMap<QString, QString>& parametres = {})
    {
        DemandeHttp demande;
        demande.methode = methode;
        demande.chemin = chemin;
        demande.parametres = parametres;
        if (!jeton.isEmpty())
            demande.autorisation = u"Bearer "_s + jeton;
        if (!corps.isEmpty())
            demande.corps = QJsonDocument(corps).toJson(QJsonDocument::Compact);
        return service.traiter(demande);
    }
    // A reply without an error gives an empty string, so an unexpected success fails the
    // comparison with the awaited code.
    static QString erreur(const ReponseHttp& reponse) { return reponse.objet().value(u"error").toString(); }

    // Asks for a session as well, so the reply carries a token beside the account's referral code.
    // The credits become the opening balance.
    QJsonObject compte(const QString& email, qint64 credits = 100)
    {
        return appeler(u"POST"_s, u"test/accounts"_s,
            QJsonObject{{u"email"_s, email}, {u"credits"_s, credits}, {u"session"_s, true}})
            .objet();
    }
    QString jetonDe(const QString& email, qint64 credits = 100)
    {
        return compte(email, credits).value(u"token").toString();
    }

    ReponseHttp demanderUnCode(const QString& email)
    {
        return appeler(u"POST"_s, u"v1/auth/code"_s, QJsonObject{{u"email"_s, email}});
    }
    // Reads through a test/ route the code that would otherwise have to be taken from an email.
    QString dernierCode(const QString& email)
    {
        return appeler(u"GET"_s, u"test/last-code"_s, {}, {}, {{u"email"_s, email}}).objet().value(u"code").toString();
    }
    // The referral key is left out when there is none, so that a plain sign-in does not submit an
    // empty referral code.
    ReponseHttp verifier(const QString& email, const QString& code, const QString& parrainage = {})
    {
        QJsonObject corps{{u"email"_s, email}, {u"code"_s, code}, {u"device"_s, u"Poste"_s}};
        if (!parrainage.isEmpty())
            corps.insert(u"referralCode"_s, parrainage);
        return appeler(u"POST"_s, u"v1/auth/verify"_s, corps);
    }
    // Returns the whole reply, since some tests need the batch's identifier and another needs the
    // refusal.
    ReponseHttp ouvrirUnLot(const QString& jeton, qint64 photos)
    {
        return appeler(u"POST"_s, u"v1/batches"_s, QJsonObject{{u"photoCount"_s, photos}}, jeton);
    }
};

TEST_F(AStandIn, acceptsAnEmailCodeOnceWithinTenMinutesAndFiveAttempts)
{
    // The space and the capitals are deliberate: the code is then looked up and accepted under the
    // plain lower-case address.
    ASSERT_EQ(demanderUnCode(u" Lea@Example.org"_s).statut, 200);
    const QString code = dernierCode(u"lea@example.org"_s);
    ASSERT_EQ(code.size(), 6);
    EXPECT_EQ(verifier(u"lea@example.org"_s, code).statut, 200);
    // The first success used the code up, so the same code fails although no time has passed.
    EXPECT_EQ(erreur(verifier(u"lea@example.org"_s, code)), u"code_invalide"_s);

    demanderUnCode(u"lea@example.org"_s);
    // Exactly ten minutes: a code is already refused at 600 seconds, not only after them.
    instant = instant.addSecs(600);
    EXPECT_EQ(erreur(verifier(u"lea@example.org"_s, dernierCode(u"lea@example.org"_s))), u"code_invalide"_s);

    demanderUnCode(u"lea@example.org"_s);
    const QString nouveau = dernierCode(u"lea@example.org"_s);
    // Picks a wrong code that cannot equal the one drawn: if that is 000000, 111111 is tried
    // instead.
    const QString faux = nouveau == u"000000" ? u"111111"_s : u"000000"_s;
    for (int essai = 0; essai < ServiceSimule::essaisParCode; ++essai)
        EXPECT_EQ(erreur(verifier(u"lea@example.org"_s, faux)), u"code_invalide"_s);
    // The right code now fails too, with the same error as a wrong one, because the wrong tries
    // used up its attempts.
    EXPECT_EQ(erreur(verifier(u"lea@example.org"_s, nouveau)), u"code_invalide"_s);
}

// Asked before a code was sent, the test control says so, where "Chemin inconnu" would read as
// a wrong address; a path it does not serve still answers that.
TEST_F(AStandIn, saysThatNoCodeWasSentYetRatherThanThatThePathIsUnknown)
{
    struct Cas {
        const char* nom;
        QString chemin;
        QMap<QString, QString> parametres;
        QString code;
        QString message;
    };
    // Takes its cases as an argument because they run at two moments: before any code was sent,
    // and after one went to another address.
    const auto verifierLesCas = [this](std::initializer_list<Cas> cas) {
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.nom);
            const ReponseHttp reponse = appeler(u"GET"_s, c.chemin, {}, {}, c.parametres);
            EXPECT_EQ(reponse.statut, 404);
            EXPECT_EQ(erreur(reponse), c.code);
            EXPECT_EQ(reponse.objet().value(u"message").toString(), c.message);
        }
    };
    // Has to run before the request below, since it expects that no code has gone to anyone.
    verifierLesCas({{"no address, no code sent", u"test/last-code"_s, {}, u"aucun_code"_s,
        u"Aucun code n'a encore été envoyé."_s}});
    // With a code sent elsewhere, the next case shows that the answer depends on the address asked
    // about.
    ASSERT_EQ(demanderUnCode(u"autre@example.org"_s).statut, 200);
    verifierLesCas({
        {"an address no code went to", u"test/last-code"_s, {{u"email"_s, u"Lea@example.org"_s}}, u"aucun_code"_s,
            u"Aucun code n'a encore été envoyé à cette adresse."_s},
        {"a path it does not serve", u"test/last-codes"_s, {{u"email"_s, u"lea@example.org"_s}}, u"introuvable"_s,
            u"Chemin inconnu."_s},
    });
}

TEST_F(AStandIn, refusesTheSixthCodeForOneAddressWithinAQuarterOfAnHour)
{
    for (int i = 0; i < ServiceSimule::codesParQuartDHeure; ++i)
        EXPECT_EQ(demanderUnCode(u"max@example.org"_s).statut, 200);
    // In capitals, the address still counts against the same quota as the requests made in lower
    // case.
    const ReponseHttp refus = demanderUnCode(u"MAX@example.org"_s);
    EXPECT_EQ(refus.statut, 429);
    EXPECT_EQ(erreur(refus), u"trop_de_demandes"_s);
    // All the accepted requests were made at one instant, so 900 seconds later they leave the
    // quarter of an hour together.
    instant = instant.addSecs(900);
    EXPECT_EQ(demanderUnCode(u"max@example.org"_s).statut, 200);
    EXPECT_EQ(erreur(demanderUnCode(u"pas une adresse"_s)), u"email_invalide"_s);
}

TEST_F(AStandIn, refusesAProviderCodeAfterFiveMinutesOrAtTheOtherProvider)
{
    // Goes with the challenge sent by demarrer, so change the two together. The exchanges below
    // are meant to fail on the code's age or its provider, not on this value.
    const QByteArray verificateur = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
    const auto demarrer = [&] {
        const QByteArray retour = appeler(u"GET"_s, u"v1/auth/google/start"_s, {}, {},
            {{u"challenge"_s, u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s},
                {u"device"_s,
                    u"Poste"_s}}).redirection;
        // Skips the five characters of "code=" and keeps the rest, which relies on the code being
        // the last parameter of the redirection.
        return QString::fromLatin1(retour.mid(retour.indexOf("code=") + 5));
    };
    const auto echanger = [&](const QString& fournisseur, const QString& code) {
        return appeler(u"POST"_s, u"v1/auth/"_s + fournisseur + u"/exchange"_s,
            QJsonObject{{u"code"_s, code}, {u"verifier"_s, QString::fromLatin1(verificateur)}});
    };

    const QString premier = demarrer();
    // The clock lands exactly on the lifetime, where the code already counts as expired.
    instant = instant.addSecs(ServiceSimule::dureeDUnCodeFournisseur);
    EXPECT_EQ(erreur(echanger(u"google"_s, premier)), u"google_expire"_s);

    // The code is new, so its age cannot be the cause: it was issued by google and is presented to
    // apple. The error is named after the provider in the path.
    EXPECT_EQ(erreur(echanger(u"apple"_s, demarrer())), u"apple_requete"_s);
    // A challenge that is too short is reported by redirecting to the application, not by a JSON
    // error.
    EXPECT_EQ(appeler(u"GET"_s, u"v1/auth/google/start"_s, {}, {}, {{u"challenge"_s, u"court"_s}}).redirection,
        "pictavo://connexion?error=requete");
}

TEST_F(AStandIn, appliesAReferralCodeOnlyToANewAccountAndDiscountsItsFirstPack)
{
    const QJsonObject parrain = compte(u"parrain@example.org"_s);
    const QString code = parrain.value(u"referralCode").toString();
    // Creates this account beforehand, so that its later sign-in is not that of a new account.
    compte(u"ancien@example.org"_s);

    // The lower-case code in the first case shows that case is ignored. The other two separate an
    // account that is too old from a code nobody holds.
    const struct {
        QString email;
        QString parrainage;
        QJsonObject issue;
    } cas[] = {
        {u"filleul@example.org"_s, code.toLower(), QJsonObject{{u"applied"_s, true}, {u"percent"_s, 20}}},
        {u"ancien@example.org"_s, code, QJsonObject{{u"applied"_s, false}, {u"error"_s, u"compte_ancien"_s}}},
        {u"inconnu@example.org"_s, u"PV-ZZZZZZ"_s, QJsonObject{{u"applied"_s, false}, {u"error"_s, u"code_inconnu"_s}}},
    };
    QString jetonDuFilleul;
    for (const auto& [email, parrainage, issue] : cas) {
        SCOPED_TRACE(email.toStdString());
        demanderUnCode(email);
        const QJsonObject reponse = verifier(email, dernierCode(email), parrainage).objet();
        EXPECT_EQ(reponse.value(u"referral").toObject(), issue);
        if (email == u"filleul@example.org")
            jetonDuFilleul = reponse.value(u"token").toString();
    }
    // Of the three sign-ins only one applied the code, hence a count of 1.
    EXPECT_EQ(
        appeler(u"GET"_s, u"v1/account/referral"_s, {}, parrain.value(u"token").toString()).objet().value(u"referrals"),
        1);

    // Asks for the packs again at each call, because the discount has to be seen before and after
    // the purchase.
    const auto premierPack = [&] {
        return appeler(u"GET"_s, u"v1/packs"_s, {}, jetonDuFilleul).objet().value(u"packs").toArray().at(0).toObject();
    };
    EXPECT_EQ(premierPack().value(u"discountPercent"), 20);
    // 400 cents is what 20 % off leaves of 500.
    EXPECT_EQ(premierPack().value(u"discountedAmountCents"), 400);

    const QString paiement
        = appeler(u"POST"_s, u"v1/checkout"_s, QJsonObject{{u"packId"_s, u"pack-50"_s}}, jetonDuFilleul)
              .objet()
              .value(u"url")
              .toString();
    ASSERT_TRUE(paiement.startsWith(u"https://127.0.0.1:4430/paiement/"_s));
    // The address has 22 characters and the slash is the 23rd, so mid(23) leaves "paiement/…", a
    // path as the service expects it. Posting to it pays.
    appeler(u"POST"_s, paiement.mid(23));
    EXPECT_FALSE(premierPack().contains(u"discountPercent"));
}

TEST_F(AStandIn, creditsAPaidCheckoutOnceAndListsItsPurchases)
{
    const QString jeton = jetonDe(u"achat@example.org"_s, 5);
    const auto commander = [&](const QString& pack) {
        return appeler(u"POST"_s, u"v1/checkout"_s, QJsonObject{{u"packId"_s, pack}}, jeton);
    };
    EXPECT_EQ(erreur(commander(u"pack-inexistant"_s)), u"requete_invalide"_s);
    const QString paiement = commander(u"pack-200"_s).objet().value(u"url").toString().mid(23);
    // Never paid, so that the list of purchases also holds a pending one.
    commander(u"pack-50"_s);

    // Opening the payment page does not pay: the payment date expected below is that of the later
    // POST.
    EXPECT_EQ(appeler(u"GET"_s, paiement).statut, 200);
    // Sets the payment date, 14:01, apart from the creation date, 14:00.
    instant = instant.addSecs(60);
    EXPECT_EQ(appeler(u"POST"_s, paiement).statut, 200);
    // Paying again still answers 200 but adds nothing: 5 + 200 gives 205 below, where a second
    // credit would give 405.
    EXPECT_EQ(appeler(u"POST"_s, paiement).statut, 200);
    EXPECT_EQ(appeler(u"GET"_s, u"v1/account"_s, {}, jeton).objet().value(u"credits"), 205);

    const QJsonArray achats
        = appeler(u"GET"_s, u"v1/account/purchases"_s, {}, jeton).objet().value(u"purchases").toArray();
    ASSERT_EQ(achats.size(), 2);
    // The latest order comes first, even though both were created at the same instant.
    EXPECT_EQ(achats[0].toObject().value(u"status"), u"pending"_s);
    // While a purchase is unpaid the key is absent, not null.
    EXPECT_FALSE(achats[0].toObject().contains(u"paid_at"));
    EXPECT_EQ(achats[1].toObject(),
        (QJsonObject{{u"credits"_s, 200}, {u"amount_cents"_s, 1800}, {u"status"_s, u"paid"_s},
            {u"created_at"_s, u"2024-03-05T14:00:00.000Z"_s}, {u"paid_at"_s, u"2024-03-05T14:01:00.000Z"_s},
            {u"pack_id"_s, u"pack-200"_s}}));
}

TEST_F(AStandIn, keepsTheLaterOfTwoSettingsItemsAndRefusesABatchWithOneMalformedItem)
{
    const QString jeton = jetonDe(u"reglages@example.org"_s);
    const auto item = [](const QString& cle, const QJsonValue& valeur, const QString& date) {
        return QJsonObject{{u"key"_s, cle}, {u"value"_s, valeur}, {u"updatedAt"_s, date}};
    };
    const auto pousser = [&](const QJsonArray& items) {
        return appeler(u"PUT"_s, u"v1/account/settings"_s, QJsonObject{{u"items"_s, items}}, jeton);
    };
    const QJsonObject analyse{{u"langue"_s, u"allemand"_s}};
    // 10:00:00.500 at +01:00 is 09:00:00.500 UTC. The second item shows that null is an accepted
    // value.
    pousser({item(u"analyse"_s, analyse, u"2024-03-05T10:00:00.500+01:00"_s),
        item(u"serveur:abc"_s, QJsonValue::Null, u"2024-03-05T09:00:00Z"_s)});

    // Dated half a second before the stored item, so it loses although it arrives later.
    const QJsonObject reponse
        = pousser({item(u"analyse"_s, QJsonObject{{u"langue"_s, u"anglais"_s}}, u"2024-03-05T09:00:00Z"_s)}).objet();
    // The reply holds all the account's items, not only the one pushed, with dates rewritten in
    // UTC to the millisecond.
    const QJsonArray attendus{item(u"analyse"_s, analyse, u"2024-03-05T09:00:00.500Z"_s),
        item(u"serveur:abc"_s, QJsonValue::Null, u"2024-03-05T09:00:00.000Z"_s)};
    EXPECT_EQ(reponse.value(u"items").toArray(), attendus);

    // In turn: a value that is a number, an unreadable date, an empty key, and an item that is not
    // an object.
    for (const QJsonValue& malforme : {QJsonValue(item(u"defauts"_s, 3, u"2024-03-05T11:00:00Z"_s)),
             QJsonValue(item(u"defauts"_s, QJsonObject(), u"hier"_s)),
             QJsonValue(item(u""_s, QJsonObject(), u"2024-03-05T11:00:00Z"_s)), QJsonValue(u"defauts"_s)}) {
        // The valid item comes first and is newer than the stored one, so applying items one by
        // one would change the settings before the refusal.
        const ReponseHttp refus = pousser({item(u"analyse"_s, QJsonObject(), u"2024-03-05T12:00:00Z"_s), malforme});
        EXPECT_EQ(erreur(refus), u"requete_invalide"_s);
    }
    EXPECT_EQ(appeler(u"GET"_s, u"v1/account/settings"_s, {}, jeton).objet().value(u"items").toArray(), attendus);
}

TEST_F(AStandIn, refusesAMalformedAnalysisWithoutChargingIt)
{
    const QString jeton = jetonDe(u"analyses@example.org"_s);
    const QString lot = ouvrirUnLot(jeton, 2).objet().value(u"batchId").toString();
    const QJsonObject contexte{{u"language"_s, u"fr"_s}, {u"captionMaxChars"_s, 200}, {u"targetTagCount"_s, 10},
        {u"photo"_s, QJsonObject{{u"existingTags"_s, QJsonArray()}}}};
    // An acceptable body; each case below spoils one thing in it.
    const QJsonObject correcte{{u"idempotencyKey"_s, u"k"_s}, {u"imageBase64"_s, u"/9j/4A=="_s},
        {u"mediaType"_s, u"image/jpeg"_s}, {u"context"_s, contexte}};
    // Takes the object by value, so the originals stay intact from one case to the next. Inserting
    // an existing key replaces its value.
    const auto avec = [](QJsonObject objet, const QString& cle, const QJsonValue& valeur) {
        objet.insert(cle, valeur);
        return objet;
    };
    QJsonArray tropDeMotsCles;
    for (int i = 0; i < 81; ++i)
        tropDeMotsCles.append(u"mot"_s);

    const struct {
        QJsonObject corps;
        QString code;
    } cas[] = {
        {avec(correcte, u"idempotencyKey"_s, u""_s), u"requete_invalide"_s},
        {avec(correcte, u"imageBase64"_s, u"pas du base64 !"_s), u"requete_invalide"_s},
        {avec(correcte, u"imageBase64"_s, u""_s), u"requete_invalide"_s},
        {avec(correcte, u"mediaType"_s, u"text/plain"_s), u"requete_invalide"_s},
        {avec(correcte, u"context"_s, u"fr"_s), u"requete_invalide"_s},
        {avec(correcte, u"context"_s, avec(contexte, u"language"_s, u"it"_s)), u"langue_inconnue"_s},
        {avec(correcte, u"context"_s, avec(contexte, u"captionMaxChars"_s, 2501)), u"requete_invalide"_s},
        {avec(correcte, u"context"_s, avec(contexte, u"targetTagCount"_s, 12.5)), u"requete_invalide"_s},
        {avec(correcte, u"context"_s, avec(contexte, u"photo"_s, QJsonObject{{u"existingTags"_s, tropDeMotsCles}})),
            u"requete_invalide"_s},
    };
    for (const auto& [corps, code] : cas) {
        SCOPED_TRACE(QJsonDocument(corps).toJson(QJsonDocument::Compact).toStdString());
        const ReponseHttp refus = appeler(u"POST"_s, u"v1/batches/"_s + lot + u"/analyses"_s, corps, jeton);
        EXPECT_EQ(erreur(refus), code);
        EXPECT_EQ(refus.statut, 400);
    }
    // An array and a truncated object cannot be passed to appeler, which takes a QJsonObject, so
    // the request is built by hand.
    for (const QByteArray& corps : {QByteArray("[1]"), QByteArray("{\"idempotencyKey\":")}) {
        DemandeHttp brute{u"POST"_s, u"v1/batches/"_s + lot + u"/analyses"_s, {}, u"Bearer "_s + jeton, {}, corps};
        EXPECT_EQ(erreur(service.traiter(brute)), u"requete_invalide"_s);
        brute.autorisation.reset();
        EXPECT_EQ(erreur(service.traiter(brute)), u"non_authentifie"_s) << "the session is checked first";
    }
    // Both credits reserved for the two photos are still there after all the refusals.
    EXPECT_EQ(appeler(u"GET"_s, u"v1/account"_s, {}, jeton).objet().value(u"reserved"), 2);
    // The unspoiled body is accepted, which shows that the refusals came from the changed fields.
    EXPECT_TRUE(
        appeler(u"POST"_s, u"v1/batches/"_s + lot + u"/analyses"_s, correcte, jeton).objet().contains(u"fields"));
}

TEST_F(AStandIn, keepsABatchToItsAccountItsReservationAndItsOpenState)
{
    const QString jeton = jetonDe(u"lots@example.org"_s);
    const QString lot = ouvrirUnLot(jeton, 1).objet().value(u"batchId").toString();
    // The token is a parameter so that another account can try the same batch.
    const auto traduire = [&](const QString& cle, const QString& leJeton) {
        return appeler(u"POST"_s, u"v1/batches/"_s + lot + u"/translations"_s,
            QJsonObject{{u"idempotencyKey"_s, cle}, {u"from"_s, u"fr"_s}, {u"to"_s, u"en"_s}, {u"title"_s, u"Plage"_s}},
            leJeton);
    };
    // To another account the batch does not exist, and its try leaves the owner's only credit and
    // the key "a" unused.
    EXPECT_EQ(erreur(traduire(u"a"_s, jetonDe(u"autre@example.org"_s))), u"lot_introuvable"_s);
    EXPECT_EQ(
        traduire(u"a"_s, jeton).objet().value(u"fields").toObject(), (QJsonObject{{u"title"_s, u"[en] Plage"_s}}));
    // A new key needs a second credit, but the batch reserved one.
    const ReponseHttp epuisee = traduire(u"b"_s, jeton);
    EXPECT_EQ(erreur(epuisee), u"reservation_epuisee"_s);
    EXPECT_EQ(epuisee.statut, 409);

    const auto fermer = [&] {
        return appeler(u"POST"_s, u"v1/batches/"_s + lot + u"/close"_s, QJsonObject{{u"reason"_s, u"terminé"_s}}, jeton)
            .objet();
    };
    // Nothing is left to release, and 100 - 1 gives 99. Closing again gives the same answer.
    EXPECT_EQ(fermer(), (QJsonObject{{u"released"_s, 0}, {u"available"_s, 99}}));
    EXPECT_EQ(fermer(), (QJsonObject{{u"released"_s, 0}, {u"available"_s, 99}}));
    EXPECT_EQ(erreur(traduire(u"c"_s, jeton)), u"lot_ferme"_s);
    // A key already served is answered even after closing, and costs nothing, whereas the new key
    // "c" is refused.
    EXPECT_EQ(traduire(u"a"_s, jeton).objet().value(u"creditsCharged"), 0);
    EXPECT_EQ(erreur(ouvrirUnLot(jeton, 0)), u"requete_invalide"_s);
}

TEST_F(AStandIn, journalsTheRequestsAndServesItsControlsOnlyInTestMode)
{
    appeler(u"GET"_s, u"v1/packs"_s, {}, u"quelconque"_s);
    const QJsonArray journal = appeler(u"GET"_s, u"test/requests"_s).objet().value(u"requests").toArray();
    // The request that reads the journal is not listed in it.
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0].toObject().value(u"path"), u"v1/packs"_s);
    // Records that an authorization was sent, as a boolean, not the token itself.
    EXPECT_EQ(journal[0].toObject().value(u"authorization"), true);

    // Only the first field differs from the fixture's service, so the 404 comes from test mode
    // being off.
    ServiceSimule horsTest{{false, u"https://127.0.0.1:4430"_s, [this] { return instant; }, {}}};
    DemandeHttp controle;
    controle.methode = u"POST"_s;
    controle.chemin = u"test/accounts"_s;
    controle.corps = R"({"email": "x@example.org", "session": true})";
    EXPECT_EQ(horsTest.traiter(controle).statut, 404);
}

} // namespace
