// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/S3.h"

#include "platform/Network/SessionURL.h"
#include "support/ResultatDEnvoi.h"
#include "support/ServeurHTTPSDeTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Cas = ErreurDEnvoi::Cas;
using Reponse = ServeurHTTPSDeTest::Reponse;
using Maniere = ServeurHTTPSDeTest::Maniere;

namespace {

// Replies that real servers do not give on demand, from a scripted HTTPS server.
class AScriptedS3Server : public ::testing::Test {
protected:
    // S3 speaks HTTPS to a server whose certificate comes from the test authority, so that
    // authority has to be trusted before a test makes its first request.
    void SetUp() override { SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite()); }

    // Tests start from us-east-1 unless they pass another region, so a later change in region()
    // can only come from a reply. The first segment of cheminDistant is the bucket, hence the
    // "/photos/" paths scripted in the tests.
    [[nodiscard]] S3 destination(const QString& region = u"us-east-1"_s) const
    {
        ServeurDEnvoi serveur;
        serveur.protocole = ProtocoleDEnvoi::s3;
        serveur.adresse = u"127.0.0.1"_s;
        serveur.port = serveur_.adresse().port();
        serveur.utilisateur = u"AKID"_s;
        serveur.cheminDistant = u"/photos"_s;
        serveur.region = region;
        return S3(serveur, SecretsDuServeur{u"secret"_s, {}, {}});
    }

    // Keeps the order in which the server recorded the requests: index 0 is the first one of that
    // method and back() the latest.
    [[nodiscard]] std::vector<ServeurHTTPSDeTest::Requete> requetes(const std::string& methode) const
    {
        std::vector<ServeurHTTPSDeTest::Requete> choisies;
        for (const auto& r : serveur_.requetes()) {
            if (r.methode == methode)
                choisies.push_back(r);
        }
        return choisies;
    }

    static Reponse reponse(int statut, std::string corps = {}, std::map<std::string, std::string> entetes = {})
    {
        return {statut, std::move(corps), Maniere::normale, std::chrono::milliseconds(0), std::move(entetes)};
    }

    // GoogleTest builds a new fixture for each test, so scripted replies and recorded requests
    // never carry over from one test to the next.
    ServeurHTTPSDeTest serveur_;
    QTemporaryDir dossier;
};

} // namespace

TEST_F(AScriptedS3Server, signsOnceMoreForTheRegionAReplyNamesAndKeepsIt)
{
    // A one-time reply is used before the standing one for the same method and path. The first
    // HEAD, signed for us-east-1, gets the 400 that names eu-west-3; the second, signed for
    // eu-west-3, gets the 200.
    serveur_.repondreUneFois("HEAD", "/photos/", reponse(400, {}, {{"x-amz-bucket-region", "eu-west-3"}}));
    serveur_.repondre("HEAD", "/photos/", reponse(200, {}, {{"x-amz-bucket-region", "eu-west-3"}}));
    S3 s3 = destination();
    reussir(s3.connecter());
    EXPECT_EQ(s3.region(), u"eu-west-3"_s);
    const auto tetes = requetes("HEAD");
    // Fatal on a wrong count, because the next lines index both requests.
    ASSERT_EQ(tetes.size(), 2U);
    // A version 4 signature names its region in the credential scope, between the date and the
    // service, so the header shows which region each request was signed for.
    EXPECT_NE(tetes[0].entetes.at("authorization").find("/us-east-1/s3/"), std::string::npos);
    EXPECT_NE(tetes[1].entetes.at("authorization").find("/eu-west-3/s3/"), std::string::npos);
}

TEST_F(AScriptedS3Server, probesAHeadAnsweredWithoutRegionWithAGetAndRetriesAtMostOnce)
{
    // A reply to HEAD has no body, so without the region header only the GET can tell the region.
    // Both replies are standing ones: a client that retried for as long as it got a 301 would
    // never stop. The expected path is HEAD, GET, HEAD, then failure.
    serveur_.repondre("HEAD", "/photos/", reponse(301));
    serveur_.repondre("GET", "/photos/", reponse(301, "<Error><Region>ap-south-1</Region></Error>"));
    S3 s3 = destination();
    EXPECT_EQ(echecDe([&] { return s3.connecter(); }), ErreurDEnvoi::dossierIntrouvable(u"photos"_s));
    // The region learnt is kept even though the connection failed.
    EXPECT_EQ(s3.region(), u"ap-south-1"_s);
    EXPECT_EQ(requetes("HEAD").size(), 2U) << "one retry, then the reply stands";
    EXPECT_EQ(requetes("GET").size(), 1U);
}

TEST_F(AScriptedS3Server, listsTheObjectsThenTheSubFoldersOfOneFolder)
{
    // The listed prefix is removed from each name: "a/x.jpg" gives "x.jpg" and "a/sub/" gives
    // "sub". The key "a/" is the folder itself and must not appear as an empty name.
    serveur_.repondre("GET", "/photos/", reponse(200, R"(<ListBucketResult><Prefix>a/</Prefix>
<Contents><Key>a/x.jpg</Key></Contents><Contents><Key>a/</Key></Contents>
<CommonPrefixes><Prefix>a/sub/</Prefix></CommonPrefixes></ListBucketResult>)"));
    S3 s3 = destination();
    EXPECT_EQ(reussir(s3.lister(u"/photos/a"_s)), (QStringList{u"x.jpg"_s, u"sub"_s}));
    const auto liste = requetes("GET").back();
    // Comparing the whole multimap also catches a parameter that is unexpected or sent twice.
    const std::multimap<std::string, std::string> attendus{
        {"delimiter", "/"}, {"list-type", "2"}, {"max-keys", "200"}, {"prefix", "a/"}};
    EXPECT_EQ(liste.parametres, attendus);

    // Replaces the standing reply above. The body stops inside its second Contents tag, after one
    // complete entry.
    serveur_.repondre("GET", "/photos/", reponse(200, "<ListBucketResult><Contents><Key>x.jpg</Key></Contents><Conte"));
    EXPECT_EQ(reussir(s3.lister(u"/photos"_s)), (QStringList{u"x.jpg"_s})) << "a broken body gives what came before";
}

TEST_F(AScriptedS3Server, resumesAMultipartUploadAtTheFirstPartWithoutETagAndEscapesTheETags)
{
    // One byte over the single-request limit makes five parts: four of tailleDePartie and a last
    // one of 1 byte. The inner scope closes the file before S3 reads it.
    const QString local = dossier.filePath(u"grand.jpg"_s);
    {
        QFile fichier(local);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        ASSERT_TRUE(fichier.resize(S3::tailleMaxEnUneFois + 1));
    }
    // One standing reply serves both POSTs: the opening takes its UploadId, and the completion
    // finds no error code in it.
    serveur_.repondre("POST", "/photos/grand.jpg", reponse(200, "<R><UploadId>u1</UploadId></R>"));
    // The three one-time replies go first although they are scripted later: part 1 gets "e1", part
    // 2 gets "e2" and part 3 the 503. Every later PUT falls back to this ETag, whose characters
    // need escaping in XML.
    serveur_.repondre("PUT", "/photos/grand.jpg", reponse(200, {}, {{"ETag", "\"e&<\""}}));
    serveur_.repondreUneFois("PUT", "/photos/grand.jpg", reponse(200, {}, {{"ETag", "\"e1\""}}));
    serveur_.repondreUneFois("PUT", "/photos/grand.jpg", reponse(200, {}, {{"ETag", "\"e2\""}}));
    serveur_.repondreUneFois("PUT", "/photos/grand.jpg", reponse(503));
    S3 s3 = destination();
    EXPECT_EQ(echecDe([&] { return s3.envoyer(local, u"/photos/grand.jpg"_s, 0, [](qint64) {}); }).cas(), Cas::reseau);
    EXPECT_TRUE(requetes("DELETE").empty()) << "a failure the queue retries keeps the upload open";

    QList<qint64> progression;
    // Same file, same path and offset 0 again: the resumption comes from what the first call
    // recorded, not from the offset.
    reussir(s3.envoyer(local, u"/photos/grand.jpg"_s, 0, [&](qint64 n) { progression.append(n); }));
    EXPECT_EQ(requetes("POST").size(), 2U) << "one opening, one completion";
    EXPECT_EQ(requetes("PUT").size(), 3U + 3U) << "parts 3 to 5 sent again after the failure";
    EXPECT_EQ(progression.first(), S3::tailleDePartie) << "recorded parts reported first";
    EXPECT_EQ(progression.last(), S3::tailleMaxEnUneFois + 1);
    // The last POST is the completion. Finding "e1" in it shows that the ETag received during the
    // failed call was kept for the second one.
    const std::string fin = requetes("POST").back().corps;
    EXPECT_NE(fin.find("<Part><PartNumber>1</PartNumber><ETag>&quot;e1&quot;</ETag></Part>"), std::string::npos) << fin;
    EXPECT_NE(fin.find("<ETag>&quot;e&amp;&lt;&quot;</ETag>"), std::string::npos) << fin;
}

TEST_F(AScriptedS3Server, abortsTheUploadWhenTheCompletionReplyCarriesACode)
{
    const QString local = dossier.filePath(u"grand.jpg"_s);
    {
        QFile fichier(local);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        ASSERT_TRUE(fichier.resize(S3::tailleMaxEnUneFois + 1));
    }
    // The opening uses up the one-time reply, so the completion gets the standing one: a status of
    // 200 whose body is an error. The status alone must not count as success.
    serveur_.repondreUneFois("POST", "/photos/grand.jpg", reponse(200, "<R><UploadId>u1</UploadId></R>"));
    serveur_.repondre("POST", "/photos/grand.jpg", reponse(200, "<Error><Code>InternalError</Code></Error>"));
    serveur_.repondre("PUT", "/photos/grand.jpg", reponse(200, {}, {{"ETag", "\"e\""}}));
    S3 s3 = destination();
    // The text joins the code in the body with the HTTP status.
    EXPECT_EQ(echecDe([&] { return s3.envoyer(local, u"/photos/grand.jpg"_s, 0, [](qint64) {}); }),
        ErreurDEnvoi::autre(u"InternalError (200)"_s));
    // Unlike the 503 on a part, this failure gives the upload up: exactly one DELETE, for the id
    // the opening returned.
    const auto abandons = requetes("DELETE");
    ASSERT_EQ(abandons.size(), 1U);
    EXPECT_EQ(abandons[0].parametres.find("uploadId")->second, "u1");
}
