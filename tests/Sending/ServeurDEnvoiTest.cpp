// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/ServeurDEnvoi.h"
#include "Sending/SecretsDuServeur.h"

#include "support/SousLInterface.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks one server record on its own: its JSON reading and writing, its equality and hash, the
// names and S3 region it derives, what it reports as missing, and the JSON form of its secrets.
// Many of the cases are tables walked in a loop, with SCOPED_TRACE naming the row that failed.
// Literals pass through json, which yields an empty object for text that does not parse as an
// object, so a typo in a literal reads as a record with no keys. Tests that need a filled record
// take the one from studio and alter copies of it.
QJsonValue json(const char* texte)
{
    return QJsonDocument::fromJson(QByteArray(texte)).object();
}

// The values are chosen to differ from the defaults where they can (port 2121 instead of 21,
// modePassif false, tls true), so a field dropped on the way out or back shows up as an
// inequality. The date carries 123 ms to reveal lost precision.
ServeurDEnvoi studio()
{
    ServeurDEnvoi s;
    s.id = QUuid::fromString(u"0F8B2C4E-1D3A-4B5C-9E6F-7A8B9C0D1E2F"_s);
    s.nom = u"Studio Café 写真"_s;
    s.protocole = ProtocoleDEnvoi::ftp;
    s.adresse = u"ftp.exemple.fr"_s;
    s.port = 2121;
    s.utilisateur = u"zoé"_s;
    s.cheminDistant = u"/photos/2024"_s;
    s.modePassif = false;
    s.tls = true;
    s.region = u"eu-west-3"_s;
    s.authentificationParCle = true;
    s.nomDeLaCle = u"id_ed25519"_s;
    s.empreinteDeLHote = u"SHA256:abc"_s;
    s.creeLe = QDateTime::fromMSecsSinceEpoch(1'714'550'400'123, Qt::UTC);
    return s;
}

TEST(AServerRecord, readsMissingKeysAsTheirDefaultsWithThePortOfItsProtocol)
{
    struct Cas {
        const char* objet;
        ProtocoleDEnvoi protocole;
        qint64 port;
    };
    // An absent port and a null port both take the protocol's own, while an explicit 2121 stays.
    // The last row shows that an unknown key is ignored, even when it holds an array.
    const Cas cas[] = {
        {R"({"id":"0F8B2C4E-1D3A-4B5C-9E6F-7A8B9C0D1E2F","nom":"A"})", ProtocoleDEnvoi::sftp, 22},
        {R"({"protocole":"ftp"})", ProtocoleDEnvoi::ftp, 21},
        {R"({"protocole":"s3","port":null})", ProtocoleDEnvoi::s3, 443},
        {R"({"protocole":"webdav"})", ProtocoleDEnvoi::webdav, 443},
        {R"({"protocole":"ftp","port":2121})", ProtocoleDEnvoi::ftp, 2121},
        {R"({"nom":null,"inconnue":[1,2]})", ProtocoleDEnvoi::sftp, 22},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.objet);
        // Taken before the read because a missing creeLe is filled with the current time, which
        // cannot be earlier than this.
        const QDateTime avant = QDateTime::currentDateTimeUtc();
        const auto lu = serveurDepuisJson(json(c.objet));
        ASSERT_TRUE(lu);
        EXPECT_EQ(lu->protocole, c.protocole);
        EXPECT_EQ(lu->port, c.port);
        EXPECT_TRUE(lu->modePassif);
        EXPECT_FALSE(lu->tls);
        EXPECT_FALSE(lu->authentificationParCle);
        EXPECT_TRUE(lu->adresse.isEmpty() && lu->utilisateur.isEmpty() && lu->empreinteDeLHote.isEmpty());
        EXPECT_FALSE(lu->id.isNull());
        EXPECT_GE(lu->creeLe, avant);
    }
    // The id is given in lower case here and in upper case in studio: both spell the same UUID.
    EXPECT_EQ(serveurDepuisJson(json(R"({"id":"0f8b2c4e-1d3a-4b5c-9e6f-7a8b9c0d1e2f","nom":"A"})"))->id, studio().id);
}

TEST(AServerRecord, isUnreadableAsAWholeWhenAnyKeyHoldsABadValue)
{
    // A bad value is not replaced by the default a missing key would get; it rejects the record.
    // Protocol names are case-sensitive, a port must be a whole number, and an id in braces is
    // refused although QUuid itself can parse one. The ISO date fails because the default form
    // expects a number.
    const char* objets[] = {
        R"({"protocole":"ftps"})",
        R"({"protocole":"SFTP"})",
        R"({"port":"22"})",
        R"({"port":22.5})",
        R"({"id":"pas un uuid"})",
        R"({"id":"{0F8B2C4E-1D3A-4B5C-9E6F-7A8B9C0D1E2F}"})",
        R"({"nom":42})",
        R"({"modePassif":"oui"})",
        R"({"tls":1})",
        R"({"creeLe":"2024-05-01T10:00:00Z"})",
        R"({"empreinteDeLHote":["SHA256:x"]})",
    };
    for (const char* objet : objets) {
        SCOPED_TRACE(objet);
        EXPECT_EQ(serveurDepuisJson(json(objet)), std::nullopt);
    }
    EXPECT_EQ(serveurDepuisJson(QJsonValue(u"pas un objet"_s)), std::nullopt);
    // Asking for ISO 8601 swaps the rule: a number is now refused, and so is a date text without a
    // time zone.
    EXPECT_EQ(serveurDepuisJson(json(R"({"creeLe":12.5})"), FormeDeDate::iso8601), std::nullopt);
    EXPECT_EQ(serveurDepuisJson(json(R"({"creeLe":"2024-05-01T10:00:00"})"), FormeDeDate::iso8601), std::nullopt);
}

TEST(AServerRecord, comesBackEqualThroughTheStoredFormAndLosesOnlyTheFractionThroughIso8601)
{
    const ServeurDEnvoi s = studio();
    const QJsonObject objet = versJson(s);
    EXPECT_EQ(objet.size(), 14);
    EXPECT_EQ(objet.value(u"id"_s).toString(), u"0F8B2C4E-1D3A-4B5C-9E6F-7A8B9C0D1E2F"_s);
    EXPECT_EQ(objet.value(u"protocole"_s).toString(), u"ftp"_s);
    // The default form stores seconds, not milliseconds, counted from a point 978,307,200 s after
    // the Unix epoch: 1,714,550,400.123 - 978,307,200 = 736,243,200.123.
    EXPECT_DOUBLE_EQ(objet.value(u"creeLe"_s).toDouble(), 1'714'550'400.123 - 978'307'200.0);
    // Goes through the serialised text and not just the object, so the milliseconds must also
    // survive being printed and parsed as a double.
    EXPECT_EQ(serveurDepuisJson(QJsonDocument::fromJson(QJsonDocument(objet).toJson()).object()), s);

    const QJsonObject iso = versJson(s, FormeDeDate::iso8601);
    EXPECT_EQ(iso.value(u"creeLe"_s).toString(), u"2024-05-01T08:00:00Z"_s);
    const auto relu = serveurDepuisJson(iso, FormeDeDate::iso8601);
    ASSERT_TRUE(relu);
    EXPECT_NE(*relu, s);
    EXPECT_EQ(relu->creeLe.toMSecsSinceEpoch(), 1'714'550'400'000);
    // Copying only the truncated date into the original must make the two equal, which proves that
    // the 123 ms are the sole loss.
    ServeurDEnvoi sansFraction = s;
    sansFraction.creeLe = relu->creeLe;
    EXPECT_EQ(*relu, sansFraction);
}

TEST(AServerRecord, equalsOnlyWithEveryFieldEqualTextsUpToCanonicalEquivalence)
{
    const ServeurDEnvoi s = studio();
    ServeurDEnvoi decompose = s;
    // Here é is written as e followed by the combining accent U+0301. Since the two records
    // compare equal, their hashes must match too, or a hashed container would treat them as
    // different keys.
    decompose.nom = u"Studio Cafe\u0301 写真"_s;
    EXPECT_EQ(decompose, s);
    EXPECT_EQ(qHash(decompose), qHash(s));

    ServeurDEnvoi autre = s;
    autre.empreinteDeLHote.clear();
    EXPECT_NE(autre, s);
    // Starting again from s keeps one difference at a time, so each inequality is due to a single
    // field. For the date, one millisecond is enough.
    autre = s;
    autre.creeLe = s.creeLe.addMSecs(1);
    EXPECT_NE(autre, s);
    autre = s;
    autre.modePassif = true;
    EXPECT_NE(autre, s);
}

TEST(AServerRecord, namesItselfForListsAndForTheKeychain)
{
    struct Cas {
        QString nom, adresse, chemin;
        ProtocoleDEnvoi protocole;
        QString affiche, resume, libelle;
    };
    // A blank name falls back to the trimmed address for display, while the summary keeps the
    // address as typed, spaces included. For S3 the summary shows the first path segment, so
    // "/mon-bucket/dossier" gives "mon-bucket"; "/" has none and leaves the address.
    const Cas cas[] = {
        {u"Studio"_s, u"sftp.exemple.fr"_s, {}, ProtocoleDEnvoi::sftp, u"Studio"_s, u"SFTP · sftp.exemple.fr"_s,
            u"Pictavo — Studio (SFTP)"_s},
        {u"   "_s, u" hote.fr "_s, {}, ProtocoleDEnvoi::webdav, u"hote.fr"_s, u"WebDAV HTTPS ·  hote.fr "_s,
            u"Pictavo — hote.fr (WebDAV HTTPS)"_s},
        {{}, {}, {}, ProtocoleDEnvoi::sftp, {}, u"SFTP"_s, u"Pictavo — SFTP"_s},
        {u"Seau"_s, u"s3.amazonaws.com"_s, u"/mon-bucket/dossier"_s, ProtocoleDEnvoi::s3, u"Seau"_s,
            u"Amazon S3 · mon-bucket"_s, u"Pictavo — Seau (Amazon S3)"_s},
        {{}, u"s3.amazonaws.com"_s, u"/"_s, ProtocoleDEnvoi::s3, u"s3.amazonaws.com"_s,
            u"Amazon S3 · s3.amazonaws.com"_s, u"Pictavo — s3.amazonaws.com (Amazon S3)"_s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.libelle.toStdString());
        ServeurDEnvoi s;
        s.nom = c.nom;
        s.adresse = c.adresse;
        s.cheminDistant = c.chemin;
        s.protocole = c.protocole;
        EXPECT_EQ(s.nomAffiche(), c.affiche);
        EXPECT_EQ(s.resume(), c.resume);
        EXPECT_EQ(s.libelleDuTrousseau(), c.libelle);
    }
    ServeurDEnvoi s = studio();
    // The synchronisation key spells the UUID in lower case, unlike the stored JSON, which uses
    // upper case.
    EXPECT_EQ(s.cleDeSynchronisation(), u"serveur:0f8b2c4e-1d3a-4b5c-9e6f-7a8b9c0d1e2f"_s);
}

TEST(AServerRecord, findsTheS3RegionTypedOrInTheAddressLabels)
{
    // A typed region wins once trimmed; otherwise the labels of the address are searched, ignoring
    // case, empty labels and an "s3-" prefix. "fr-par-1a" fails on its last part and "fra-par-1"
    // on its three-letter first part, so both end at us-east-1. The last row shows that a
    // non-ASCII digit counts as a digit.
    const struct {
        QString region, adresse, attendue;
    } cas[] = {
        {u"  eu-west-3 \n"_s, u"s3-ap-southeast-2.amazonaws.com"_s, u"eu-west-3"_s},
        {{}, u"s3-ap-southeast-2.amazonaws.com"_s, u"ap-southeast-2"_s},
        {{}, u"S3.EU-NORTH-1.amazonaws.com"_s, u"eu-north-1"_s},
        {{}, u"bucket.s3..eu-central-1.amazonaws.com"_s, u"eu-central-1"_s},
        {{}, u"minio.local"_s, u"us-east-1"_s},
        {{}, u"s3-.eu-north-1.x"_s, u"eu-north-1"_s},
        {{}, u"s3-.x"_s, u"us-east-1"_s},
        {{}, u"fr-par-1a.x"_s, u"us-east-1"_s},
        {{}, u"fra-par-1.x"_s, u"us-east-1"_s},
        {{}, u"fr-par-\u0661.x"_s, u"fr-par-\u0661"_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.adresse.toStdString());
        ServeurDEnvoi s;
        s.protocole = ProtocoleDEnvoi::s3;
        s.region = c.region;
        s.adresse = c.adresse;
        EXPECT_EQ(s.regionEffective(), c.attendue);
    }
}

TEST(AServerRecord, listsWhatItLacksInOrderInTheInterfaceLanguage)
{
    // An address of spaces counts as missing, and a path of "/" names no bucket. The expected
    // order is address, port, user, bucket.
    ServeurDEnvoi s3;
    s3.protocole = ProtocoleDEnvoi::s3;
    s3.port = 0;
    s3.adresse = u"   "_s;
    s3.cheminDistant = u"/"_s;
    EXPECT_EQ(s3.elementsManquants(),
        (QStringList{u"l'adresse du serveur"_s, u"un port entre 1 et 65535"_s, u"l'identifiant de clé d'accès"_s,
            u"le nom du bucket"_s}));

    ServeurDEnvoi ftp;
    ftp.protocole = ProtocoleDEnvoi::ftp;
    ftp.adresse = u"ftp.fr"_s;
    // The first value above the valid range.
    ftp.port = 65536;
    EXPECT_EQ(ftp.elementsManquants(), (QStringList{u"un port entre 1 et 65535"_s, u"le nom d'utilisateur"_s}));

    ServeurDEnvoi cle;
    cle.adresse = u"h"_s;
    cle.utilisateur = u"u"_s;
    cle.authentificationParCle = true;
    // The two lists above are expected in French, so the language switches only from here on.
    const SousLInterface anglais(LangueInterface::anglais);
    EXPECT_EQ(cle.elementsManquants(), QStringList{u"the SSH key"_s});
    // A single space is enough to count as a key name, whereas an address of spaces is missing.
    cle.nomDeLaCle = u" "_s;
    EXPECT_TRUE(cle.elementsManquants().isEmpty());
}

TEST(ServerSecrets, readOnlyWithTheirThreeKeysAsStrings)
{
    const SecretsDuServeur secrets{u"mot de passe é"_s, u"-----BEGIN KEY-----\nabc\n"_s, {}};
    EXPECT_EQ(secretsDepuisJson(versJson(secrets)), secrets);

    // Three empty strings are a valid, empty set of secrets, which callers can tell apart from
    // unreadable ones. A passphrase alone already makes the set non-empty.
    const auto vides = secretsDepuisJson(R"({"motDePasse":"","clePrivee":"","phraseDeLaCle":""})");
    ASSERT_TRUE(vides);
    EXPECT_TRUE(vides->estVide());
    EXPECT_FALSE((SecretsDuServeur{{}, {}, u"x"_s}).estVide());

    // Stricter than the server record: a missing or null key makes the whole text unreadable
    // instead of taking a default.
    for (const char* illisible :
        {R"({"motDePasse":"a","clePrivee":""})", R"({"motDePasse":"a","clePrivee":"","phraseDeLaCle":null})",
            R"({"motDePasse":1,"clePrivee":"","phraseDeLaCle":""})", "[]", "pas du JSON"}) {
        SCOPED_TRACE(illisible);
        EXPECT_EQ(secretsDepuisJson(illisible), std::nullopt);
    }
}

} // namespace
