// SPDX-License-Identifier: GPL-3.0-or-later
// The session token in a real Secret Service (gnome-keyring on a private bus).
#include "Service/JetonDeSession.h"
#include "platform/Keychain/Trousseau.h"
#include "support/AffichageQt.h"
#include "support/ServiceDeSecretsDeTest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks how the session token is saved, read and deleted against a running secret service, and
// looks at the result from outside too: through a second Trousseau on the same service name and
// through the list of stored items. The service is started before the first deletion, and the
// token is deleted before and after each test, so that an item left by one cannot satisfy the
// next.
class TheSessionToken : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString echec = ServiceDeSecretsDeTest::demarrer();
        ASSERT_TRUE(echec.isEmpty()) << echec.toStdString();
        deleteSessionToken();
    }
    void TearDown() override { deleteSessionToken(); }

    static QList<ServiceDeSecretsDeTest::Item> items()
    {
        return ServiceDeSecretsDeTest::items(u"com.pictavo.metadata"_s);
    }
    // What another program could have stored under the same names.
    Trousseau autre{u"com.pictavo.metadata"_s};
};

TEST_F(TheSessionToken, isStoredTrimmedInOneItemReplacedInPlace)
{
    saveSessionToken(u"  abc\n"_s);
    EXPECT_EQ(autre.lire(u"session-token"_s), QByteArray("abc"));
    EXPECT_EQ(readSessionToken(), u"abc"_s);

    saveSessionToken(u"def"_s);
    EXPECT_EQ(readSessionToken(), u"def"_s);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().first().compte, u"session-token"_s);

    // A token that trims to nothing is not stored as an empty value: saving it removes the item
    // that held "def".
    saveSessionToken(u" \n\t "_s);
    EXPECT_EQ(readSessionToken(), std::nullopt);
    EXPECT_TRUE(items().isEmpty());
    deleteSessionToken(); // nothing left to delete: no failure either
}

TEST_F(TheSessionToken, readsAsStoredAndOnlyNonEmptyUtf8)
{
    const struct {
        QByteArray stocke;
        std::optional<QString> lu;
    } cas[] = {
        {" jeton \n", u" jeton \n"_s},
        {"", std::nullopt},
        {"\xff\xfe", std::nullopt},
        {"jeton-é", u"jeton-é"_s},
    };
    for (const auto& c : cas) {
        // Written past saveSessionToken, so nothing trims the value: " jeton \n" reads back with
        // its spaces and newline, while an empty value and bytes that are not UTF-8 read as no
        // token.
        autre.ecrire(u"session-token"_s, c.stocke, u"autre"_s);
        EXPECT_EQ(readSessionToken(), c.lu) << c.stocke.toStdString();
    }
}

} // namespace
