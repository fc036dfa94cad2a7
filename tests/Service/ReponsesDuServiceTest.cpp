// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceDeTest.h"

#include "Service/LectureDeReponse.h"
#include "support/SousLInterface.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {
// Checks how the service's replies become values, from the smallest reader up to whole operations.
// The functions of LectureDeReponse take one member of a given kind or give nothing; the
// depuisJSON methods build on the same idea, and the last test sends real requests through
// PVClient to the loopback server of the fixture. Two outcomes recur: an optional member that is
// absent or of the wrong kind takes a default, while a missing essential one, such as a token or a
// batch identifier, refuses the whole reply.
QJsonObject objet(const char* texte)
{
    return QJsonDocument::fromJson(texte).object();
}
} // namespace

TEST(TheReplyReader, countsAKeyOnlyWhenItsValueHasTheKindAskedFor)
{
    // Holds one member per kind and per near miss. 7.0 counts as whole and 7.5 does not; 1e19 is
    // past the largest qint64, about 9.22e18, while -9223372036854775808 is exactly the smallest
    // and must read.
    const QJsonObject o = objet(R"({"sept":7,"septPointZero":7.0,"fraction":7.5,"chiffres":"7","vrai":true,
        "nul":null,"enorme":1e19,"negatif":-9223372036854775808,"texte":"t","liste":["a","b"],"melange":["a",1],
        "objets":[{},{"a":1}],"pasQueDesObjets":[{},2],"textes":{"fr":"x","en":"y"},"pasQueDesTextes":{"fr":"x","en":2}})");
    using namespace LectureDeReponse;
    EXPECT_EQ(entier(o, u"sept"), 7);
    EXPECT_EQ(entier(o, u"septPointZero"), 7);
    EXPECT_EQ(entier(o, u"negatif"), std::numeric_limits<qint64>::min());
    // An absent key and a value of the wrong kind give the same empty result, so a caller cannot
    // tell them apart.
    for (const auto cle : {u"fraction", u"chiffres", u"vrai", u"nul", u"enorme", u"absent"})
        EXPECT_EQ(entier(o, cle), std::nullopt) << QString::fromUtf16(cle).toStdString();
    EXPECT_EQ(decimal(o, u"fraction"), 7.5);
    EXPECT_EQ(decimal(o, u"chiffres"), std::nullopt);
    EXPECT_EQ(texte(o, u"texte"), u"t"_s);
    EXPECT_EQ(texte(o, u"sept"), std::nullopt);
    EXPECT_EQ(booleen(o, u"vrai"), true);
    EXPECT_EQ(booleen(o, u"sept"), std::nullopt);
    EXPECT_EQ(textes(o, u"liste"), QStringList({u"a"_s, u"b"_s}));
    // One element of the wrong kind refuses the whole list; the good ones are not kept. The same
    // goes for lists of objects and for texts by key.
    EXPECT_EQ(textes(o, u"melange"), std::nullopt);
    EXPECT_EQ(objets(o, u"objets")->size(), 2);
    EXPECT_EQ(objets(o, u"pasQueDesObjets"), std::nullopt);
    EXPECT_EQ(textesParCle(o, u"textes")->value(u"en"_s), u"y"_s);
    EXPECT_EQ(textesParCle(o, u"pasQueDesTextes"), std::nullopt);
    // This two-argument function comes from LectureDeReponse through the using directive and
    // overloads the helper of the same name above. An array is not an object, hence no value.
    EXPECT_EQ(objet(o, u"objets"), std::nullopt);
}

TEST(TheReplyReader, readsAnOfferFromWhatItCanUse)
{
    // An empty reply is still an offer: nothing to buy, no sign-in provider, and the two base
    // languages.
    const Offre vide = Offre::depuisJSON({});
    EXPECT_TRUE(vide.packs.isEmpty());
    EXPECT_EQ(vide.welcomeCredits, 0);
    EXPECT_FALSE(vide.googleLogin);
    EXPECT_FALSE(vide.appleLogin);
    EXPECT_EQ(vide.langues, QList<MetadataLanguage>({MetadataLanguage::anglais, MetadataLanguage::francais}));
    EXPECT_TRUE(vide.avertissements.isEmpty());

    // The first pack has no credits and is left out. Of the five notices three are dropped: one
    // with an empty code, one with an empty title, one with a number among its detail texts. An
    // empty detail is allowed, as "c" shows.
    const Offre offre = Offre::depuisJSON(objet(R"({"packs":[{"id":"p1","amountCents":500},
        {"id":"p2","credits":100,"amountCents":1000,"discountedAmountCents":900,"priceLabel":"10 €"}],
        "welcomeCredits":20,"googleLogin":true,"appleLogin":"oui","metadataLanguages":["de","zh"],
        "avertissements":[{"code":"","titre":{"fr":"t"},"detail":{}},{"code":"a","titre":{},"detail":{}},
        {"code":"b","titre":{"fr":"t"},"detail":{"fr":3}},
        {"code":"c","titre":{"fr":"T"},"detail":{},"jusquAuBuild":41,"url":"https://exemple.fr/a"},
        {"code":"d","titre":{"fr":"T"},"detail":{"en":"D"},"url":"http://a b"}]})"));
    ASSERT_EQ(offre.packs.size(), 1);
    EXPECT_EQ(offre.packs[0], (CreditPack{u"p2"_s, 100, 1000, u"10 €"_s, 900, 0}));
    EXPECT_EQ(offre.welcomeCredits, 20);
    EXPECT_TRUE(offre.googleLogin);
    // "oui" is text and not a boolean, so the provider stays off.
    EXPECT_FALSE(offre.appleLogin);
    // "de" and "zh" are added to English and French instead of replacing them: 2 + 2.
    EXPECT_EQ(offre.langues.size(), 4);
    ASSERT_EQ(offre.avertissements.size(), 2);
    EXPECT_EQ(
        offre.avertissements[0], (Avertissement{u"c"_s, 41, {{u"fr"_s, u"T"_s}}, {}, QUrl(u"https://exemple.fr/a"_s)}));
    // An address that does not read costs the notice its link, not its place in the list.
    EXPECT_EQ(offre.avertissements[1].url, std::nullopt);
}

TEST(TheReplyReader, picksTheTextOfANoticeInTheInterfaceLanguage)
{
    const QMap<QString, QString> frEtEn{{u"en"_s, u"E"_s}, {u"fr"_s, u"F"_s}};
    const QMap<QString, QString> esEtDeVide{{u"es"_s, u"S"_s}, {u"de"_s, QString()}};
    const QMap<QString, QString> autres{{u"it"_s, u"z"_s}, {u"pt"_s, u"b"_s}};
    // Avertissement::texte takes no language argument, so the interface language has to be set
    // before the calls.
    const SousLInterface allemand(LangueInterface::allemand);
    // With no German text, French is taken before English.
    EXPECT_EQ(Avertissement::texte(frEtEn), u"F"_s);
    // An empty German text still counts as present: the result is empty and the Spanish one is not
    // tried.
    EXPECT_EQ(Avertissement::texte(esEtDeVide), QString());
    // With none of the three languages there is still a text, and it is not that of the first key:
    // "b" from "pt", not "z" from "it".
    EXPECT_EQ(Avertissement::texte(autres), u"b"_s);
    EXPECT_EQ(Avertissement::texte({{u"en"_s, u"E"_s}}), u"E"_s);
    EXPECT_EQ(Avertissement::texte({}), QString());
}

TEST(TheReplyReader, readsASignInOutcome)
{
    // The reply carries no address, so the one given as argument ends up in the outcome.
    EXPECT_EQ(IssueDeConnexion::depuisJSON(objet(R"({"token":"t","account":{"credits":5}})"), u"a@b.fr"_s),
        (IssueDeConnexion{u"t"_s, u"a@b.fr"_s, 5, std::nullopt}));
    // Without "percent" the referral takes 20, and an account without "credits" gives 0.
    EXPECT_EQ(IssueDeConnexion::depuisJSON(
                  objet(R"({"token":"t","account":{},"referral":{"applied":false,"error":"compte_ancien"}})"), {}),
        (IssueDeConnexion{u"t"_s, {}, 0, IssueDeConnexion::Parrainage{false, u"compte_ancien"_s, 20}}));
    EXPECT_EQ(IssueDeConnexion::depuisJSON(
                  objet(R"({"token":"t","account":{},"referral":{"applied":true,"percent":15}})"), {}),
        (IssueDeConnexion{u"t"_s, {}, 0, IssueDeConnexion::Parrainage{true, std::nullopt, 15}}));
    // The account may be empty but must be an object, and the token must be text; otherwise there
    // is no outcome at all.
    EXPECT_EQ(IssueDeConnexion::depuisJSON(objet(R"({"token":"t","account":[]})"), {}), std::nullopt);
    EXPECT_EQ(IssueDeConnexion::depuisJSON(objet(R"({"token":1,"account":{}})"), {}), std::nullopt);
}

TEST(TheReplyReader, readsEveryPurchaseWithItsDefaults)
{
    const PurchaseRecord vide = PurchaseRecord::depuisJSON({});
    // A purchase without an identifier gets a new one at each reading, so two readings of the same
    // reply differ.
    EXPECT_FALSE(vide.id.isNull());
    EXPECT_EQ(vide.credits, 0);
    EXPECT_EQ(vide.amountCents, 0);
    EXPECT_TRUE(vide.status.isEmpty());
    EXPECT_EQ(vide.date, std::nullopt);
    EXPECT_TRUE(vide.packID.isEmpty());
    EXPECT_NE(PurchaseRecord::depuisJSON({}).id, vide.id);

    // "paid_at" is a number here, which counts as absent, so the date comes from "created_at".
    const PurchaseRecord achat = PurchaseRecord::depuisJSON(objet(
        R"({"credits":100,"amount_cents":990,"status":"paid","pack_id":"p","paid_at":7,"created_at":"2024-01-02T03:04:05Z"})"));
    EXPECT_EQ(achat.date, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    EXPECT_EQ(achat.packID, u"p"_s);
    EXPECT_EQ(achat.amountCents, 990);
    // A "paid_at" text that is no date gives none: "created_at" is not tried.
    EXPECT_EQ(PurchaseRecord::depuisJSON(objet(R"({"paid_at":"hier","created_at":"2024-01-02T03:04:05Z"})")).date,
        std::nullopt);
}

TEST(TheReplyReader, readsABatchWithTheDefaultsOfItsParameters)
{
    // The second argument stands in for "reserved" when the reply does not give it: 7 here,
    // against 5 from the reply in the next case.
    EXPECT_EQ(BatchHandle::depuisJSON(objet(R"({"batchId":"L"})"), 7),
        (BatchHandle{u"L"_s, 7, 0, AnalysisParameters{1092, 0.72, 4, true}}));
    // A zero edge is a value and is kept, not replaced by the default 1092. The quality 1 reads as
    // 1.0, the concurrency 2.0 as 2, and "no" is no boolean, so the warm-up stays on.
    EXPECT_EQ(BatchHandle::depuisJSON(objet(R"({"batchId":"L","reserved":5,"credits":40,
        "analysis":{"jpegQuality":1,"concurrency":2.0,"warmupFirst":"no","maxImageEdge":0}})"),
                  7),
        (BatchHandle{u"L"_s, 5, 40, AnalysisParameters{0, 1.0, 2, true}}));
    EXPECT_EQ(BatchHandle::depuisJSON(objet(R"({"batchId":12})"), 7), std::nullopt);
    // A job whose reply does not name its cost counts as one credit. An explicit 0 is kept, as the
    // translation in the next test shows.
    EXPECT_EQ(TravailDuService::depuisJSON(objet(R"({"fields":{}})"))->creditsCharged, 1);
}

TEST_F(AServiceClient, readsTheSuccessReplyOfEachOperation)
{
    repondre("POST", "v1/auth/verify", 200, R"({"token":"t","account":{"credits":3}})");
    repondre("POST", "v1/auth/apple/exchange", 200, R"({"token":"t","account":{"credits":3}})");
    // "reserved" is text on purpose: the account must still read, with 0 reserved.
    repondre("GET", "v1/account", 200, R"({"email":"a@b.fr","credits":40,"reserved":"2"})");
    repondre("POST", "v1/account/devices/revoke-others", 200, R"({"revoked":2})");
    repondre("GET", "v1/account/referral", 200, R"({"code":"AMI","referrals":3})");
    // The second item has a number for its key and must be left out, which leaves one.
    repondre("GET", "v1/account/settings", 200,
        R"({"items":[{"key":"analyse","value":{"ascii":true},"updatedAt":"2024-03-05T14:07:09.250Z"},{"key":1}]})");
    // "items" is an object and not an array; the push still succeeds, with an empty list.
    repondre("PUT", "v1/account/settings", 200, R"({"items":{}})");
    repondre("POST", "v1/checkout", 200, R"({"url":"https://paiement.exemple/s/1"})");
    repondre("GET", "v1/account/purchases", 200, R"({"purchases":[{},{"credits":5}]})");
    // Closing a batch must succeed on an empty body, with both amounts at 0.
    repondre("POST", "v1/batches/L/close", 200, "");
    repondre("POST", "v1/batches/L/translations", 200, R"({"fields":{"title":"T"},"creditsCharged":0,"credits":9})");

    const PVClient c = client();
    EXPECT_EQ(c.verify(u"a@b.fr"_s, u"1"_s, u"P"_s, {})->email, u"a@b.fr"_s);
    EXPECT_EQ(c.exchange(FournisseurDeConnexion::apple, u"c"_s, u"v"_s)->email, QString());
    EXPECT_EQ(*c.account(), (EtatDuCompte{u"a@b.fr"_s, 40, 0}));
    EXPECT_EQ(*c.revokeOtherDevices(), 2);
    EXPECT_EQ(*c.referral(), (Parrainage{u"AMI"_s, 20, 3}));
    const auto recus = *c.fetchSettings();
    ASSERT_EQ(recus.size(), 1);
    EXPECT_EQ(recus[0].valeur, QJsonObject({{u"ascii"_s, true}}));
    EXPECT_TRUE(c.pushSettings({})->isEmpty());
    EXPECT_EQ(*c.checkout(u"p"_s), QUrl(u"https://paiement.exemple/s/1"_s));
    // The empty purchase counts as well, since each of its members has a default.
    EXPECT_EQ(c.purchases()->size(), 2);
    EXPECT_EQ(*c.closeBatch(u"L"_s, u"terminé"_s), (PVClient::Liberation{0, 0}));
    const TravailDuService traduction = *c.translate(u"L"_s, u"k"_s, {});
    EXPECT_EQ(traduction.fields, QJsonObject({{u"title"_s, u"T"_s}}));
    EXPECT_EQ(traduction.creditsCharged, 0);
    EXPECT_EQ(traduction.credits, 9);
    // No reply was programmed for this operation, unlike the others; it only has to succeed.
    EXPECT_TRUE(c.requestCode(u"a@b.fr"_s).aUneValeur());
}
