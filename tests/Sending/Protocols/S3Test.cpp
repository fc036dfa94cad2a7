// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/S3.h"

#include "platform/Network/SessionURL.h"
#include "support/ResultatDEnvoi.h"
#include "support/ServeurHTTPSDeTest.h"
#include "support/ServeurS3DeTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace Qt::StringLiterals;
using Cas = ErreurDEnvoi::Cas;

namespace {

// A local file of `taille` bytes whose every 16 MiB part starts with its own number, so that
// parts sent out of place or twice change the object.
QString fichierDeTest(const QTemporaryDir& dossier, const QString& nom, qint64 taille)
{
    // Returns an empty path when the file cannot be opened or sized.
    const QString chemin = dossier.filePath(nom);
    QFile fichier(chemin);
    // The size is set first, and the marks are then written inside it; the bytes between them read
    // as zeros.
    if (!fichier.open(QIODevice::WriteOnly) || !fichier.resize(taille))
        return {};
    for (qint64 debut = 0; debut < taille; debut += S3::tailleDePartie) {
        fichier.seek(debut);
        // The mark is cut to the bytes left, so it never lengthens the file. With 64 MiB + 1,
        // parts 1 to 4 start with "1......." to "4......." and the last part, a single byte, is
        // just "5".
        fichier.write(QByteArray::number(debut / S3::tailleDePartie + 1)
                          .leftJustified(qMin<qint64>(8, taille - debut), '.', true));
    }
    return chemin;
}

// The counts a progress callback received, from any thread.
struct Progression {
    std::mutex verrou;
    QList<qint64> valeurs;
    // The callback holds a pointer to this object, which must outlive the upload. The lock covers
    // the appends only: tests read `valeurs` once the upload has ended.
    std::function<void(qint64)> rappel()
    {
        return [this](qint64 n) {
            const std::scoped_lock garde(verrou);
            valeurs.append(n);
        };
    }
};

class AnS3Bucket : public ::testing::Test {
protected:
    // One server and its bucket serve the whole suite, so objects left by one test are still there
    // for the next. A failed start is not reported here but by SetUp, in each test.
    static void SetUpTestSuite()
    {
        moto = new ServeurS3DeTest;
        if (moto->echec().isEmpty())
            (void)moto->creerBucket(u"photos"_s);
    }
    static void TearDownTestSuite()
    {
        delete moto;
        // Set back to null so that nothing points to the deleted server; a repeated run of the
        // suite creates a new one.
        moto = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running against a server that did not
        // start.
        ASSERT_TRUE(moto->echec().isEmpty()) << moto->echec().toStdString();
        SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
    }

    // An empty `secret` stands for the server's right one, so a test of refused keys has to pass
    // some other text.
    [[nodiscard]] std::unique_ptr<S3> destination(
        const QString& chemin = u"/photos"_s, const QString& secret = {}) const
    {
        ServeurDEnvoi serveur;
        serveur.protocole = ProtocoleDEnvoi::s3;
        serveur.adresse = u"127.0.0.1"_s;
        serveur.port = moto->port();
        serveur.utilisateur = moto->cleDAcces();
        serveur.cheminDistant = chemin;
        return std::make_unique<S3>(serveur, SecretsDuServeur{secret.isEmpty() ? moto->cleSecrete() : secret, {}, {}});
    }

    static ServeurS3DeTest* moto;
    QTemporaryDir dossier;
};
ServeurS3DeTest* AnS3Bucket::moto = nullptr;

} // namespace

TEST_F(AnS3Bucket, connectsOnlyToAnExistingBucketWithTheRightKeys)
{
    auto bonne = destination();
    EXPECT_NO_THROW(reussir(bonne->connecter()));
    // The error names the bucket without its slash.
    auto absente = destination(u"/absent"_s);
    EXPECT_EQ(echecDe([&] { return absente->connecter(); }), ErreurDEnvoi::dossierIntrouvable(u"absent"_s));
    // A wrong secret fails every operation the same way, the upload included.
    auto mauvaise = destination(u"/photos"_s, u"wrong"_s);
    EXPECT_EQ(echecDe([&] { return mauvaise->connecter(); }).cas(), Cas::identifiantsRefuses);
    // Ten bytes go in a single PUT. The upload is tried although connecter() failed, so envoyer()
    // has to recognise the refusal by itself.
    const QString petit = fichierDeTest(dossier, u"p.jpg"_s, 10);
    EXPECT_EQ(echecDe([&] { return mauvaise->envoyer(petit, u"/photos/p.jpg"_s, 0, [](qint64) {}); }).cas(),
        Cas::identifiantsRefuses);
}

TEST_F(AnS3Bucket, uploadsSizesAndDeletesObjectsWhoseNamesNeedEncoding)
{
    // connecter() is not called here: each operation has to work on its own.
    auto s3 = destination();
    const QString local = fichierDeTest(dossier, u"a.jpg"_s, 1000);
    // The space must be encoded the same way in the URL and in the signed request, or the server
    // refuses the signature. The second name needs no encoding.
    const QString noms[] = {u"a b.jpg"_s, u"x.jpg"_s};
    Progression progression;
    for (const QString& nom : noms) {
        std::function<void(qint64)> rappel = progression.rappel();
        QString chemin = u"/photos/liste/"_s + nom;
        reussir(s3->envoyer(local, std::move(chemin), 0, std::move(rappel)));
    }
    reussir(s3->envoyer(local, u"/photos/liste/sous/y.jpg"_s, 0, [](qint64) {}));
    ASSERT_FALSE(progression.valeurs.isEmpty());
    // Both uploads append to the same record, so this is the final count of the second one.
    EXPECT_EQ(progression.valeurs.last(), 1000);

    EXPECT_EQ(reussir(s3->tailleDistante(u"/photos/liste/"_s + noms[0])), 1000);
    // A missing object is an empty answer, not a failure.
    EXPECT_EQ(reussir(s3->tailleDistante(u"/photos/liste/absent.jpg"_s)), std::nullopt);

    reussir(s3->supprimer(u"/photos/liste/"_s + noms[0]));
    // Deleting what is not there succeeds, so a deletion can be repeated.
    reussir(s3->supprimer(u"/photos/liste/absent.jpg"_s));
    reussir(s3->supprimer(u"/photos"_s)); // the bucket itself is never deleted
    // The other object is still there: neither the deletions nor the call on the bucket path
    // touched it.
    EXPECT_EQ(reussir(s3->tailleDistante(u"/photos/liste/"_s + noms[1])), 1000);
    EXPECT_EQ(reussir(s3->tailleDistante(u"/photos/liste/"_s + noms[0])), std::nullopt);
}

TEST_F(AnS3Bucket, sendsAFileOfExactlySixtyFourMebibytesInOnePutAndOneByteMoreInFiveParts)
{
    auto s3 = destination();
    // The two sides of the limit: 64 MiB exactly still fits one PUT, while one byte more makes
    // four parts of 16 MiB and a fifth of 1 byte.
    for (const qint64 taille : {S3::tailleMaxEnUneFois, S3::tailleMaxEnUneFois + 1}) {
        const QString local = fichierDeTest(dossier, u"grand.jpg"_s, taille);
        // New for each size, so the order check below never mixes the counts of two uploads.
        Progression progression;
        reussir(s3->envoyer(local, u"/photos/grand.jpg"_s, 0, progression.rappel()));
        // The second upload replaces the object of the first under the same key, so the size must
        // grow by one byte.
        EXPECT_EQ(reussir(s3->tailleDistante(u"/photos/grand.jpg"_s)), taille);
        EXPECT_EQ(progression.valeurs.last(), taille);
        // Counts may repeat but never go back, whichever thread reports them.
        EXPECT_TRUE(std::is_sorted(progression.valeurs.begin(), progression.valeurs.end()));
        if (taille > S3::tailleMaxEnUneFois) {
            // The end of each full part has to be reported: 16, 32, 48 and 64 MiB. The fifth part
            // ends at the file size, checked above.
            for (const qint64 fin : {1, 2, 3, 4})
                EXPECT_TRUE(progression.valeurs.contains(fin * S3::tailleDePartie)) << fin;
        }
    }
}
