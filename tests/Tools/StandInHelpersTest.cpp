// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/OutilsDuService.h"
#include "service-standin/PannesProgrammees.h"
#include "service-standin/Pkce.h"
#include "service-standin/Redacteur.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// RFC 7636, appendix B.
const QByteArray verificateurDeLaNorme = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
// The challenge is the SHA-256 digest of the verifier in base64url without padding, so its 32
// bytes give 43 characters and no trailing equals sign.
const QByteArray defiDeLaNorme = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";

TEST(APkceProof, matchesTheExampleOfTheStandard)
{
    EXPECT_EQ(Pkce::defi(verificateurDeLaNorme), defiDeLaNorme);
    EXPECT_TRUE(Pkce::verifie(verificateurDeLaNorme, defiDeLaNorme));
}

TEST(APkceProof, refusesAnotherVerifierAndAnyOutsideTheAlphabetOrLengthEvenWithItsOwnDigest)
{
    // Changing one letter keeps the length and the alphabet valid. The first refusal can therefore
    // come only from the digest, and the same verifier passes once it is paired with its own.
    QByteArray autre = verificateurDeLaNorme;
    autre[0] = 'e';
    EXPECT_FALSE(Pkce::verifie(autre, defiDeLaNorme));
    EXPECT_TRUE(Pkce::verifie(autre, Pkce::defi(autre)));

    // Each of these comes with the digest computed from itself, so a comparison of digests alone
    // would accept it. The form has to be checked too: 42 and 129 characters lie just outside the
    // permitted 43 to 128, and '+' belongs to plain base64 but not to the verifier's alphabet.
    for (const QByteArray& malforme : {verificateurDeLaNorme.left(42),
             QByteArray(verificateurDeLaNorme).replace('-', '+'), QByteArray(129, 'a'), QByteArray()}) {
        SCOPED_TRACE(malforme.toStdString());
        EXPECT_FALSE(Pkce::verifie(malforme, Pkce::defi(malforme)));
    }
    // The upper bound is included, and '~' is one of the permitted punctuation marks.
    EXPECT_TRUE(Pkce::verifie(QByteArray(128, '~'), Pkce::defi(QByteArray(128, '~'))));
}

TEST(AServiceDate, isReadWithOrWithoutFractionAndOnlyWithItsTimeZone)
{
    const QDateTime attendue(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    const struct {
        QString texte;
        // An empty optional means that the text is refused. QDateTime compares instants, so
        // 15:07:09+01:00 equals 14:07:09 UTC, and digits beyond the millisecond are cut: .123456
        // gives 123 ms. A missing zone, a space in place of the T and a 30 February are refused.
        std::optional<QDateTime> date;
    } cas[] = {
        {u"2024-03-05T14:07:09Z"_s, attendue},
        {u"2024-03-05T14:07:09.250Z"_s, attendue.addMSecs(250)},
        {u"2024-03-05T14:07:09.123456Z"_s, attendue.addMSecs(123)},
        {u"2024-03-05T15:07:09+01:00"_s, attendue},
        {u"2024-03-05T14:07:09"_s, std::nullopt},
        {u"2024-03-05 14:07:09Z"_s, std::nullopt},
        {u"2024-02-30T14:07:09Z"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto& [texte, date] : cas) {
        SCOPED_TRACE(texte.toStdString());
        EXPECT_EQ(OutilsDuService::dateInternet(texte), date);
    }
    // The way back writes UTC with a final Z and three digits of milliseconds.
    EXPECT_EQ(OutilsDuService::texteDeDate(attendue.addMSecs(250)), u"2024-03-05T14:07:09.250Z"_s);
}

// Fills the failure directly, without the checks of depuisJson, so the path is given without a
// leading slash.
Panne panne(const QString& methode, const QString& chemin, int fois)
{
    Panne p;
    p.methode = methode;
    p.chemin = chemin;
    p.code = u"surcharge"_s;
    p.fois = fois;
    return p;
}

TEST(ProgrammedFailures, catchTheirMethodAndOneSegmentPerStarAsManyTimesAsAsked)
{
    PannesProgrammees pannes;
    pannes.ajouter(panne(u"POST"_s, u"v1/batches/*/analyses"_s, 2));
    // The three misses do not count against the two catches asked for: another method, two
    // segments where the star takes one, and a path that is too short. The batches b1 and b2 then
    // use both up, and b3 gets through.
    EXPECT_FALSE(pannes.prendre(u"GET"_s, u"v1/batches/b1/analyses"_s));
    EXPECT_FALSE(pannes.prendre(u"POST"_s, u"v1/batches/b1/x/analyses"_s));
    EXPECT_FALSE(pannes.prendre(u"POST"_s, u"v1/batches"_s));
    EXPECT_TRUE(pannes.prendre(u"POST"_s, u"v1/batches/b1/analyses"_s));
    EXPECT_TRUE(pannes.prendre(u"POST"_s, u"v1/batches/b2/analyses"_s));
    EXPECT_FALSE(pannes.prendre(u"POST"_s, u"v1/batches/b3/analyses"_s));

    // An empty method lets the failure catch a GET, and a count of 0 sets no limit: it still
    // catches the third time and ends only with vider().
    pannes.ajouter(panne({}, u"v1/packs"_s, 0));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pannes.prendre(u"GET"_s, u"v1/packs"_s));
    pannes.vider();
    EXPECT_FALSE(pannes.prendre(u"GET"_s, u"v1/packs"_s));
}

TEST(ProgrammedFailures, answerWithTheCodeStatusARawBodyOrADroppedConnection)
{
    QString erreur;
    // The leading slash of the path is dropped, the status follows from the error code, here 402,
    // and the members of "extra" land beside the error in the body of the answer.
    const auto refus
        = Panne::depuisJson(QJsonObject{{u"path"_s, u"/v1/batches"_s}, {u"error"_s, u"solde_insuffisant"_s},
                                {u"extra"_s, QJsonObject{{u"required"_s, 3}}}},
            erreur);
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->chemin, u"v1/batches"_s);
    EXPECT_EQ(refus->reponse().statut, 402);
    EXPECT_EQ(refus->reponse().objet().value(u"required").toInt(), 3);

    // A raw body without a status goes out with 200, and its text is kept as it is, even when it
    // is not complete JSON.
    const auto brut = Panne::depuisJson(QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"body"_s, u"[1,"_s}}, erreur);
    ASSERT_TRUE(brut);
    EXPECT_EQ(brut->reponse().statut, 200);
    EXPECT_EQ(brut->reponse().corps, "[1,");

    // A delay alone only holds the answer back, so the usual one must still be sent afterwards.
    const auto lente = Panne::depuisJson(QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"delayMs"_s, 50}}, erreur);
    ASSERT_TRUE(lente);
    EXPECT_FALSE(lente->remplaceLaReponse());

    // Refused in turn: no path, a status below 100, a negative delay and a count that is not
    // whole.
    for (const QJsonObject& malformee :
        {QJsonObject{{u"error"_s, u"refus"_s}}, QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"status"_s, 99}},
            QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"delayMs"_s, -1}},
            QJsonObject{{u"path"_s, u"v1/packs"_s}, {u"times"_s, 1.5}}}) {
        EXPECT_FALSE(Panne::depuisJson(malformee, erreur));
        EXPECT_FALSE(erreur.isEmpty());
    }
}

// The space after \xe0 ends the escape; a hexadecimal digit in its place would be read as part of
// it.
const QByteArray image = "\xff\xd8\xff\xe0 quelques octets d'une image";

TEST(TheWriter, describesOneImageAlikeInEveryLanguageWithinTheAskedLimits)
{
    const QJsonObject francais = Redacteur::analyse(image, u"fr"_s, 60, 3);
    EXPECT_EQ(Redacteur::analyse(image, u"fr"_s, 60, 3), francais);
    EXPECT_LE(francais.value(u"caption").toString().size(), 60);
    EXPECT_FALSE(francais.value(u"caption").toString().endsWith(u' '));
    EXPECT_EQ(francais.value(u"tags").toArray().size(), 3);

    // The title must change with the language, while the categories, the number of people and the
    // place describe the image and must stay the same.
    for (const QString& langue : Redacteur::langues()) {
        if (langue == u"fr")
            continue;
        SCOPED_TRACE(langue.toStdString());
        const QJsonObject autre = Redacteur::analyse(image, langue, 60, 3);
        EXPECT_NE(autre.value(u"title"), francais.value(u"title"));
        for (const char16_t* cle : {u"category", u"category2", u"people", u"country_code", u"place"})
            EXPECT_EQ(autre.value(QStringView(cle)), francais.value(QStringView(cle)));
    }
}

TEST(TheWriter, translatesItsOwnTextsAndMarksTheOthersWithTheTargetLanguage)
{
    const QJsonObject francais = Redacteur::analyse(image, u"fr"_s, 2500, 8);
    const QJsonObject allemand = Redacteur::analyse(image, u"de"_s, 2500, 8);
    QStringList motsCles;
    for (const QJsonValue& motCle : francais.value(u"tags").toArray())
        motsCles.append(motCle.toString());
    // The writer did not produce this keyword, so it has no known German form and comes back as
    // "[de] chat", at the same place in the list.
    motsCles.append(u"chat"_s);

    const QJsonObject traduction
        = Redacteur::traduction(u"fr"_s, u"de"_s, francais.value(u"title").toString(), std::nullopt, motsCles);
    EXPECT_EQ(traduction.value(u"title"), allemand.value(u"title"));
    // A caption that was not given stays out of the answer, whereas the empty title below comes
    // back empty, without a language mark.
    EXPECT_FALSE(traduction.contains(u"caption"));
    QJsonArray attendus = allemand.value(u"tags").toArray();
    attendus.append(u"[de] chat"_s);
    EXPECT_EQ(traduction.value(u"keywords").toArray(), attendus);

    EXPECT_EQ(Redacteur::traduction(u"fr"_s, u"de"_s, u""_s, std::nullopt, std::nullopt).value(u"title"), u""_s);
}

} // namespace
