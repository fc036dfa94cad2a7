// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/AdresseS3.h"
#include "Sending/Protocols/ReponseS3.h"
#include "Sending/Protocols/SignatureS3.h"
#include "Sending/Protocols/TransfertHTTP.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Cas = ErreurDEnvoi::Cas;

namespace {
QString entete(const RequeteURL& requete, const QByteArray& nom)
{
    for (const QByteArray& ligne : requete.entetes) {
        if (ligne.startsWith(QByteArray(nom + ": ")))
            return QString::fromUtf8(ligne.mid(nom.size() + 2));
    }
    return {};
}

ServeurDEnvoi serveurS3(const QString& adresse, qint64 port, const QString& chemin)
{
    ServeurDEnvoi serveur;
    serveur.protocole = ProtocoleDEnvoi::s3;
    serveur.adresse = adresse;
    serveur.port = port;
    serveur.cheminDistant = chemin;
    return serveur;
}
} // namespace

TEST(S3Signing, signsThePublishedGetObjectExampleToItsPublishedSignature)
{
    RequeteURL requete;
    requete.adresse = QUrl(u"https://examplebucket.s3.amazonaws.com/test.txt"_s);
    requete.entetes = {"Range: bytes=0-9"};
    const SignataireS3 signataire{
        u"AKIAIOSFODNN7EXAMPLE"_s, u"wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"_s, u"us-east-1"_s};
    signataire.signer(requete, empreinteDuCorpsVide(), QDateTime(QDate(2013, 5, 24), QTime(0, 0), Qt::UTC));

    EXPECT_EQ(entete(requete, "Authorization"),
        u"AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/aws4_request, "
        "SignedHeaders=host;range;x-amz-content-sha256;x-amz-date, "
        "Signature=f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"_s);
    EXPECT_EQ(entete(requete, "x-amz-date"), u"20130524T000000Z"_s);
    EXPECT_EQ(
        entete(requete, "x-amz-content-sha256"), u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s);
}

TEST(S3Signing, signsOnlyTheAmazonHeadersAndNamesThePortInTheHost)
{
    RequeteURL requete;
    requete.adresse = QUrl(u"https://minio.local:9000/b/k"_s);
    requete.entetes = {"X-Amz-Meta-Test:  v \t", "Accept: */*"};
    SignataireS3{u"a"_s, u"s"_s, u"eu-west-3"_s}.signer(
        requete, empreinteDuCorpsVide(), QDateTime::currentDateTimeUtc());
    EXPECT_EQ(entete(requete, "Host"), u"minio.local:9000"_s);
    EXPECT_TRUE(
        entete(requete, "Authorization")
            .contains(
                u"/eu-west-3/s3/aws4_request, SignedHeaders=host;x-amz-content-sha256;x-amz-date;x-amz-meta-test,"_s));
}

TEST(S3Addressing, buildsTheHostPathAndQueryOfEachStyle)
{
    const struct {
        QString adresse;
        qint64 port;
        QString cle;
        std::vector<std::pair<QString, QString>> parametres;
        QString attendue;
    } cas[] = {
        {u"s3.eu-west-3.amazonaws.com"_s, 443, u"a b.jpg"_s, {},
            u"https://photos.s3.eu-west-3.amazonaws.com/a%20b.jpg"_s},
        {u"S3.AMAZONAWS.COM"_s, 443, {}, {}, u"https://photos.s3.amazonaws.com/"_s},
        // The suffix test does not trim, the host does.
        {u" S3.AMAZONAWS.COM "_s, 443, {}, {}, u"https://s3.amazonaws.com/photos/"_s},
        {u"minio.local"_s, 9000, u"2024/été+1.jpg"_s, {},
            u"https://minio.local:9000/photos/2024/%C3%A9t%C3%A9%2B1.jpg"_s},
        {u"minio.local"_s, 443, {}, {{u"prefix"_s, u"a/b"_s}, {u"list-type"_s, u"2"_s}, {u"uploads"_s, {}}},
            u"https://minio.local/photos/?list-type=2&prefix=a%2Fb&uploads="_s},
    };
    for (const auto& c : cas) {
        const AdresseS3 adresse(serveurS3(c.adresse, c.port, u"/photos/2024"_s));
        EXPECT_EQ(adresse.urlPour(c.cle, c.parametres).toString(QUrl::FullyEncoded), c.attendue)
            << c.adresse.toStdString();
    }
}

TEST(S3Addressing, takesTheKeyFromThePathWithoutTheBucket)
{
    EXPECT_EQ(AdresseS3::cleDeLObjet(u"/photos/2024/./a.jpg"_s), u"2024/a.jpg"_s);
    EXPECT_EQ(AdresseS3::cleDeLObjet(u"/photos/"_s), QString());
    EXPECT_EQ(AdresseS3::cleDeLObjet({}), QString());
}

TEST(S3Replies, sortsFailedRepliesOntoSendErrors)
{
    const auto corps
        = [](const char* code) -> QByteArray { return "<Error><Code>" + QByteArray(code) + "</Code></Error>"; };
    const QString repondu = u"Le serveur a répondu %1."_s;
    const struct {
        long statut;
        QByteArray corps;
        ErreurDEnvoi attendue;
    } cas[] = {
        {301, {}, ErreurDEnvoi::dossierIntrouvable(u"photos"_s)},
        {400, corps("EntityTooLarge"), ErreurDEnvoi::espaceInsuffisant()},
        {400, corps("InvalidArgument"), ErreurDEnvoi::autre(u"InvalidArgument (400)"_s)},
        {401, {}, ErreurDEnvoi::identifiantsRefuses()},
        {403, corps("AccessDenied"), ErreurDEnvoi::accesRefuse(u"/photos/a.jpg"_s)},
        {403, corps("SignatureDoesNotMatch"), ErreurDEnvoi::identifiantsRefuses()},
        {404, corps("NoSuchBucket"), ErreurDEnvoi::dossierIntrouvable(u"photos"_s)},
        {404, {}, ErreurDEnvoi::dossierIntrouvable(u"/photos/a.jpg"_s)},
        {507, {}, ErreurDEnvoi::espaceInsuffisant()},
        {503, corps("SlowDown"), ErreurDEnvoi::serveurIndisponible(503)},
        {412, corps("PreconditionFailed"), ErreurDEnvoi::autre(u"PreconditionFailed (412)"_s)},
        {418, {}, ErreurDEnvoi::autre(repondu.arg(418))},
        {200, corps("InternalError"), ErreurDEnvoi::autre(u"InternalError (200)"_s)},
        {200, "<Result/>", ErreurDEnvoi::autre(repondu.arg(200))},
    };
    for (const auto& c : cas)
        EXPECT_EQ(erreurPourS3(c.statut, c.corps, u"/photos/a.jpg"_s, u"photos"_s), c.attendue)
            << c.statut << ' ' << c.corps.constData();
}

TEST(S3Replies, showsAServersCodeWithoutControlCharactersAndCutShort)
{
    const QByteArray long_ = "<Error><Code>" + QByteArray("Abc").repeated(10'000) + "</Code></Error>";
    const QString coupe = u"Abc"_s.repeated(22).left(64) + u"… (400)"_s;
    EXPECT_EQ(erreurPourS3(400, long_, u"/a"_s, u"b"_s), ErreurDEnvoi::autre(coupe));
    const QByteArray controles = "<Error><Code>Bad\r\nX-Faux: 1\x1b[31m\u200eCode</Code></Error>";
    EXPECT_EQ(erreurPourS3(400, controles, u"/a"_s, u"b"_s), ErreurDEnvoi::autre(u"Bad X-Faux: 1 [31mCode (400)"_s));
}

TEST(S3Replies, readsTheTextOfAnElementOnlyWhenBothTagsAreInOrder)
{
    EXPECT_EQ(texteDeBalise(u"UploadId"_s, "<R><UploadId>a&amp;b</UploadId></R>"), u"a&amp;b"_s);
    EXPECT_EQ(texteDeBalise(u"UploadId"_s, "<R><UploadId></UploadId></R>"), QString(u""_s));
    EXPECT_FALSE(texteDeBalise(u"UploadId"_s, "<R><UploadId>x</R>"));
    EXPECT_FALSE(texteDeBalise(u"Code"_s, "</Code><Code>"));
    EXPECT_FALSE(texteDeBalise(u"Code"_s, "<Code>\xff</Code>"));
}

TEST(S3Replies, findsTheRegionInTheHeaderOrInTheBodyOfARedirect)
{
    ResultatDeTransfert reponse;
    reponse.statut = 200;
    reponse.entetes = {{"X-Amz-Bucket-Region", "eu-west-3"}};
    EXPECT_EQ(regionDeLaReponse(reponse), u"eu-west-3"_s);
    reponse.entetes.clear();
    reponse.corps = "<Error><Region>ap-south-1</Region></Error>";
    EXPECT_FALSE(regionDeLaReponse(reponse)) << "only a 400 or 301 body names a region";
    reponse.statut = 301;
    EXPECT_EQ(regionDeLaReponse(reponse), u"ap-south-1"_s);
    reponse.corps = "<Error><Region></Region></Error>";
    EXPECT_FALSE(regionDeLaReponse(reponse));
}

TEST(S3Replies, listsKeysAndCommonPrefixesUpToAFaultInTheBody)
{
    const QByteArray liste = R"(<?xml version="1.0"?>
<ListBucketResult xmlns="http://s3.amazonaws.com/doc/2006-03-01/"><Prefix>a/</Prefix>
<Contents><Key>a/x.jpg</Key></Contents><Contents><Key>a/</Key></Contents>
<CommonPrefixes><Prefix>a/sub/</Prefix></CommonPrefixes></ListBucketResult>)";
    const LecteurDeListeS3 complet(liste);
    EXPECT_EQ(complet.cles, (QStringList{u"a/x.jpg"_s, u"a/"_s}));
    EXPECT_EQ(complet.prefixes, (QStringList{u"a/sub/"_s}));

    const LecteurDeListeS3 coupe(liste.left(liste.indexOf("<Contents><Key>a/</Key>")) + "<Contents><Ke");
    EXPECT_EQ(coupe.cles, (QStringList{u"a/x.jpg"_s}));
    EXPECT_TRUE(coupe.prefixes.isEmpty());
    EXPECT_TRUE(LecteurDeListeS3("not xml").cles.isEmpty());
}

TEST(S3Replies, keepsOnlyTheKeysAndPrefixesCompletedBeforeTheBodyBreaksOff)
{
    const QByteArray liste = R"(<?xml version="1.0"?><ListBucketResult><Prefix>a/</Prefix>)"
                             R"(<Contents><Key>a/x.jpg</Key><Size>3</Size></Contents>)"
                             R"(<Contents><Key>a/couleurs.jpg</Key><Size>4</Size></Contents>)"
                             R"(<CommonPrefixes><Prefix>a/sub/</Prefix></CommonPrefixes>)"
                             R"(</ListBucketResult>)";
    const auto avant
        = [&](const char* marque, qsizetype decalage = 0) { return liste.left(liste.indexOf(marque) + decalage); };
    const struct {
        QByteArray coupe;
        QStringList cles;
        QStringList prefixes;
    } cas[] = {
        {avant("couleurs", 3), {u"a/x.jpg"_s}, {}},                            // inside a key
        {avant("<Size>4"), {u"a/x.jpg"_s}, {}},                                // after a key, inside its entry
        {avant("</CommonPrefixes>"), {u"a/x.jpg"_s, u"a/couleurs.jpg"_s}, {}}, // inside a common prefix
        {avant("</ListBucketResult>"), {u"a/x.jpg"_s, u"a/couleurs.jpg"_s}, {u"a/sub/"_s}},
    };
    for (const auto& c : cas) {
        const LecteurDeListeS3 lecteur(c.coupe);
        EXPECT_EQ(lecteur.cles, c.cles) << c.coupe.right(30).toStdString();
        EXPECT_EQ(lecteur.prefixes, c.prefixes) << c.coupe.right(30).toStdString();
    }
}

TEST(S3Replies, refusesAListingNestedDeeperThanAnyListingAsUnreadable)
{
    constexpr int niveaux = 100'000;
    const QByteArray corps = "<ListBucketResult>" + QByteArray("<Contents>").repeated(niveaux)
        + QByteArray("</Contents>").repeated(niveaux) + "</ListBucketResult>";
    std::optional<ErreurDEnvoi> erreur;
    try {
        (void)LecteurDeListeS3(corps);
    } catch (const ErreurDEnvoi& e) {
        erreur = e;
    }
    ASSERT_TRUE(erreur);
    EXPECT_EQ(*erreur, reponseIllisible());
}
