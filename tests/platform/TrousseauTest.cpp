// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keychain/Trousseau.h"

#include "support/ServiceDeSecretsDeTest.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Each test works in a service of its own on the private Secret Service.
class AKeychain : public ::testing::Test {
protected:
    // Runs before each test; demarrer() returns an error text, empty on success, and a failed
    // ASSERT here keeps the test body from running. The member trousseau is built before this,
    // with the fixture.
    void SetUp() override
    {
        const QString echec = ServiceDeSecretsDeTest::demarrer();
        ASSERT_TRUE(echec.isEmpty()) << echec.toStdString();
    }

    // A random suffix for each call, so items left by one test stay out of sight of the others
    // although they share one Secret Service.
    static QString serviceNeuf()
    {
        return u"com.pictavo.tests."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    Trousseau trousseau{serviceNeuf()};
};

TEST_F(AKeychain, keepsBinarySecretsAndReplacesAnAccountsItemInPlace)
{
    // The length is given because the text holds a NUL after "mot", where a plain C string would
    // stop. Counted in UTF-8 it makes 22 bytes: two for "é" and three for each Chinese character.
    const QByteArray premier("mot\0de passe é 密码", 22);
    trousseau.ecrire(u"A"_s, premier, u"Pictavo — Studio (SFTP)"_s);
    EXPECT_EQ(trousseau.lire(u"A"_s), premier);

    // Same account, new secret and new label: the list below must hold one item, carrying the
    // second label, not two items.
    trousseau.ecrire(u"A"_s, "second", u"Pictavo — Atelier (SFTP)"_s);
    EXPECT_EQ(trousseau.lire(u"A"_s), QByteArray("second"));
    const auto items = ServiceDeSecretsDeTest::items(trousseau.service());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].compte, u"A"_s);
    EXPECT_EQ(items[0].libelle, u"Pictavo — Atelier (SFTP)"_s);
}

TEST_F(AKeychain, readsNothingForAnAccountWithoutItemAndDeletesOnlyWhatExists)
{
    // An account without an item is an ordinary answer, nullopt, not an exception.
    EXPECT_EQ(trousseau.lire(u"absent"_s), std::nullopt);
    EXPECT_FALSE(trousseau.effacer(u"absent"_s));

    trousseau.ecrire(u"B"_s, "secret", u"libellé"_s);
    EXPECT_TRUE(trousseau.effacer(u"B"_s));
    EXPECT_EQ(trousseau.lire(u"B"_s), std::nullopt);
    EXPECT_TRUE(ServiceDeSecretsDeTest::items(trousseau.service()).isEmpty());
}

TEST_F(AKeychain, erasingAllTakesEveryAccountOfItsServiceAndNothingOfAnother)
{
    Trousseau voisin(serviceNeuf());
    trousseau.ecrire(u"A"_s, "a", u"a"_s);
    trousseau.ecrire(u"B"_s, "b", u"b"_s);
    // Uses the same account name "A" as the first keychain, so erasing by account without looking
    // at the service would take this one too.
    voisin.ecrire(u"A"_s, "jeton", u"jeton"_s);

    EXPECT_TRUE(trousseau.toutEffacer());

    EXPECT_TRUE(ServiceDeSecretsDeTest::items(trousseau.service()).isEmpty());
    EXPECT_EQ(voisin.lire(u"A"_s), QByteArray("jeton"));
    // False the second time: the result says whether there was anything to erase.
    EXPECT_FALSE(trousseau.toutEffacer());
}

TEST_F(AKeychain, failsToReadAnItemOfALockedKeyringInsteadOfFindingNothing)
{
    trousseau.ecrire(u"A"_s, "secret", u"a"_s);
    const ServiceDeSecretsDeTest::Verrouillage verrouillage;
    ASSERT_EQ(verrouillage.echec, QString());

    // The outcome is kept while the keyring is locked and checked after it is unlocked again.
    std::optional<ErreurDeTrousseau> echec;
    try {
        (void)trousseau.lire(u"A"_s);
    } catch (const ErreurDeTrousseau& erreur) {
        echec = erreur;
    }
    // Even when locked, an account that has no item reads as absent; the error is kept for an item
    // that exists but cannot be read.
    const std::optional<QByteArray> absent = trousseau.lire(u"absent"_s);
    ASSERT_EQ(ServiceDeSecretsDeTest::deverrouiller(), QString());

    ASSERT_TRUE(echec.has_value());
    EXPECT_EQ(echec->cause, ErreurDeTrousseau::Cause::verrouille);
    EXPECT_EQ(absent, std::nullopt);
    EXPECT_EQ(trousseau.lire(u"A"_s), QByteArray("secret"));
}

// The unlock goes to the service: nothing to do on an unlocked keyring; on a locked one the
// service's prompt, which this private session cannot show, ends as a dismissed one does.
TEST_F(AKeychain, unlocksThroughTheServicesPromptAndSaysWhenTheKeyringStaysLocked)
{
    trousseau.ecrire(u"A"_s, "secret", u"a"_s);
    EXPECT_NO_THROW(trousseau.deverrouiller());
    EXPECT_EQ(trousseau.lire(u"A"_s), QByteArray("secret"));

    std::optional<ErreurDeTrousseau> echec;
    {
        // The lock lasts as long as this object, which is why the read after the block succeeds
        // without another unlock.
        const ServiceDeSecretsDeTest::Verrouillage verrouillage;
        ASSERT_EQ(verrouillage.echec, QString());
        try {
            trousseau.deverrouiller();
        } catch (const ErreurDeTrousseau& erreur) {
            echec = erreur;
        }
    }
    ASSERT_TRUE(echec.has_value()) << "a keyring left locked is no success";
    EXPECT_EQ(echec->cause, ErreurDeTrousseau::Cause::verrouille) << echec->description.toStdString();
    EXPECT_EQ(trousseau.lire(u"A"_s), QByteArray("secret"));
}

// Run alone in a child process, so that the session bus it reaches is the missing one.
TEST(AKeychainWithoutService, reportsTheServiceAsUnreachable)
{
    // This style starts the test program afresh for the child instead of only forking, so the
    // child inherits no threads and no open bus connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pictavo-bus");
            int code = 1;
            try {
                (void)Trousseau(u"com.pictavo.tests"_s).lire(u"A"_s);
            } catch (const ErreurDeTrousseau& erreur) {
                // The exit code carries the outcome to the parent: 0 for the expected cause, 2 for
                // another cause, 1 when nothing was thrown.
                code = erreur.cause == ErreurDeTrousseau::Cause::injoignable ? 0 : 2;
            }
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
