// SPDX-License-Identifier: GPL-3.0-or-later
// A sign-in that keeps its session in a keyring that makes it wait (the desktop asking the user to
// create or unlock the keyring, or a service that stalls): the main thread keeps turning meanwhile,
// the account says that it waits for the keyring, and the writes reach the keyring in the order
// they were asked. The keyring is gnome-keyring-daemon on a private session bus, stopped for the
// time of the wait.
#include "Service/IssueDeConnexion.h"
#include "Service/PVAccount.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/Trousseau.h"
#include "support/FinDeTache.h"
#include "support/ServiceDeSecretsDeTest.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString serviceDeTest = u"com.pictavo.tests.attente-du-trousseau"_s;

struct ASessionKeptInAKeyringThatWaits : ::testing::Test {
    void SetUp() override
    {
        const QString echec = ServiceDeSecretsDeTest::demarrer();
        ASSERT_TRUE(echec.isEmpty()) << echec.toStdString();
        trousseau.toutEffacer();
        compte = std::make_unique<PVAccount>(defaults, trousseau, [] { return QUrl(); });
    }
    void TearDown() override { trousseau.toutEffacer(); }

    // Whether a 10 ms timer of the main thread fires ten times within 10 s (well before the bus
    // gives up on the stopped service, after 25 s).
    static bool tourneDixFois()
    {
        int tours = 0;
        QTimer minuterie;
        minuterie.setInterval(10);
        QObject::connect(&minuterie, &QTimer::timeout, [&tours] { ++tours; });
        minuterie.start();
        return QTest::qWaitFor([&tours] { return tours >= 10; }, 10'000);
    }

    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
    Trousseau trousseau{serviceDeTest};
    std::unique_ptr<PVAccount> compte;
};

} // namespace

TEST_F(ASessionKeptInAKeyringThatWaits, keepsTheMainThreadTurningAndSaysItWaitsForTheKeyring)
{
    ServiceDeSecretsDeTest::Suspension suspension;
    ASSERT_EQ(suspension.echec, QString());
    auto ouverture = compte->ouvrirSession(IssueDeConnexion{u"jeton-1"_s, u"a@example.org"_s, 4, std::nullopt});

    // The write waits on the stopped service; the loop turns all along.
    EXPECT_TRUE(tourneDixFois()) << "the main thread was held";
    EXPECT_TRUE(compte->attenteDuTrousseau());
    EXPECT_FALSE(compte->isSignedIn());

    suspension.reprendre();
    finDe(std::move(ouverture));
    EXPECT_FALSE(compte->attenteDuTrousseau());
    EXPECT_TRUE(compte->isSignedIn());
    EXPECT_EQ(compte->lastError(), std::nullopt);
    EXPECT_EQ(trousseau.lire(u"session-token"_s), QByteArray("jeton-1"));
}

// Two sessions opened while the service stalls reach it in their order: the last one is kept.
TEST_F(ASessionKeptInAKeyringThatWaits, writesTheTokensInTheOrderTheSessionsOpened)
{
    ServiceDeSecretsDeTest::Suspension suspension;
    ASSERT_EQ(suspension.echec, QString());
    std::vector<QCoro::Task<void>> ouvertures;
    for (int i = 1; i <= 4; ++i)
        ouvertures.push_back(compte->ouvrirSession(
            IssueDeConnexion{u"jeton-%1"_s.arg(i), u"a@example.org"_s, 4, std::nullopt}));
    QTest::qWait(50);
    suspension.reprendre();
    for (auto& ouverture : ouvertures)
        finDe(std::move(ouverture));
    EXPECT_EQ(trousseau.lire(u"session-token"_s), QByteArray("jeton-4"));
    EXPECT_EQ(compte->token(), u"jeton-4"_s);
    EXPECT_FALSE(compte->attenteDuTrousseau());
}
