// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/CoffreDuTrousseau.h"
#include "Sending/CoffreEnMemoire.h"

#include "platform/Keychain/Trousseau.h"
#include "platform/Store/IdentifiantEnMajuscules.h"
#include "support/ServiceDeSecretsDeTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString serviceNeuf()
{
    return u"com.pictavo.tests.serveurs."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

struct EnMemoire {
    static std::unique_ptr<Coffre> creer() { return std::make_unique<CoffreEnMemoire>(); }
};
struct DuTrousseau {
    static std::unique_ptr<Coffre> creer() { return std::make_unique<CoffreDuTrousseau>(serviceNeuf()); }
};

template <class Genre>
class AVault : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString echec = ServiceDeSecretsDeTest::demarrer();
        ASSERT_TRUE(echec.isEmpty()) << echec.toStdString();
        coffre = Genre::creer();
    }

    std::unique_ptr<Coffre> coffre;
    const QUuid studio = QUuid::createUuid();
    const QUuid atelier = QUuid::createUuid();
    const SecretsDuServeur motDePasse{u"mot de passe é"_s, {}, {}};
    const SecretsDuServeur cle{{}, u"-----BEGIN OPENSSH PRIVATE KEY-----\nb3Blbn\n"_s, u"phrase"_s};
};

using Genres = ::testing::Types<EnMemoire, DuTrousseau>;
TYPED_TEST_SUITE(AVault, Genres);

TYPED_TEST(AVault, storesReplacesAndReadsEachServersSecrets)
{
    Coffre& coffre = *this->coffre;
    EXPECT_EQ(coffre.lire(this->studio), std::nullopt);

    EXPECT_EQ(coffre.enregistrer(this->motDePasse, this->studio, u"Pictavo — Studio (SFTP)"_s), std::nullopt);
    EXPECT_EQ(coffre.enregistrer(this->cle, this->atelier, u"Pictavo — Atelier (SFTP)"_s), std::nullopt);
    EXPECT_EQ(coffre.lire(this->studio), this->motDePasse);
    EXPECT_EQ(coffre.lire(this->atelier), this->cle);

    EXPECT_EQ(coffre.enregistrer(this->cle, this->studio, u"Pictavo — Studio (SFTP)"_s), std::nullopt);
    EXPECT_EQ(coffre.lire(this->studio), this->cle);
}

TYPED_TEST(AVault, deletesAnEntryForEmptySecretsAndOnRequest)
{
    Coffre& coffre = *this->coffre;
    ASSERT_EQ(coffre.enregistrer(this->motDePasse, this->studio, u"l"_s), std::nullopt);
    ASSERT_EQ(coffre.enregistrer(this->cle, this->atelier, u"l"_s), std::nullopt);

    EXPECT_EQ(coffre.enregistrer(SecretsDuServeur{}, this->studio, u"l"_s), std::nullopt);
    EXPECT_EQ(coffre.lire(this->studio), std::nullopt);
    EXPECT_EQ(coffre.enregistrer(SecretsDuServeur{}, this->studio, u"l"_s), std::nullopt);

    coffre.effacer(this->atelier);
    coffre.effacer(this->atelier);
    EXPECT_EQ(coffre.lire(this->atelier), std::nullopt);
}

TYPED_TEST(AVault, erasesEveryEntryAtOnce)
{
    Coffre& coffre = *this->coffre;
    ASSERT_EQ(coffre.enregistrer(this->motDePasse, this->studio, u"l"_s), std::nullopt);
    ASSERT_EQ(coffre.enregistrer(this->cle, this->atelier, u"l"_s), std::nullopt);
    coffre.toutEffacer();
    EXPECT_EQ(coffre.lire(this->studio), std::nullopt);
    EXPECT_EQ(coffre.lire(this->atelier), std::nullopt);
}

class AKeychainVault : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString echec = ServiceDeSecretsDeTest::demarrer();
        ASSERT_TRUE(echec.isEmpty()) << echec.toStdString();
    }

    CoffreDuTrousseau coffre{serviceNeuf()};
    const QUuid id = QUuid::createUuid();
};

TEST_F(AKeychainVault, keepsOneItemPerServerUnderItsUpperCaseIdentifierAndRewritesItsLabel)
{
    ASSERT_EQ(coffre.enregistrer({u"a"_s, {}, {}}, id, u"Pictavo — Studio (SFTP)"_s), std::nullopt);
    ASSERT_EQ(coffre.enregistrer({u"b"_s, {}, {}}, id, u"Pictavo — Atelier (SFTP)"_s), std::nullopt);

    const auto items = ServiceDeSecretsDeTest::items(coffre.service());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].compte, identifiantEnMajuscules(id));
    EXPECT_EQ(items[0].libelle, u"Pictavo — Atelier (SFTP)"_s);
    EXPECT_EQ(coffre.lire(id)->motDePasse, u"b"_s);
    EXPECT_EQ(CoffreDuTrousseau::shared().service(), u"com.pictavo.metadata.serveurs"_s);
}

TEST_F(AKeychainVault, readsNothingFromAnItemThatIsNotSecretsJson)
{
    const Trousseau trousseau(coffre.service());
    trousseau.ecrire(identifiantEnMajuscules(id), R"({"motDePasse":"a","clePrivee":""})", u"l"_s);
    EXPECT_EQ(coffre.lire(id), std::nullopt);
    trousseau.ecrire(identifiantEnMajuscules(id), "\x01\xff", u"l"_s);
    EXPECT_EQ(coffre.lire(id), std::nullopt);
}

TEST_F(AKeychainVault, erasingAllLeavesTheItemsOfOtherServices)
{
    const Trousseau jetonDuCompte(serviceNeuf());
    jetonDuCompte.ecrire(u"compte"_s, "jeton", u"Pictavo — compte"_s);
    ASSERT_EQ(coffre.enregistrer({u"a"_s, {}, {}}, id, u"l"_s), std::nullopt);
    ASSERT_EQ(coffre.enregistrer({u"b"_s, {}, {}}, QUuid::createUuid(), u"l"_s), std::nullopt);

    coffre.toutEffacer();

    EXPECT_TRUE(ServiceDeSecretsDeTest::items(coffre.service()).isEmpty());
    EXPECT_EQ(jetonDuCompte.lire(u"compte"_s), QByteArray("jeton"));
}

// The form reads the secrets while the keychain is locked and shows them empty; the keychain is
// unlocked again by the time the form is saved.
TEST_F(AKeychainVault, refusesToDeleteForEmptySecretsAnItemItCouldNotRead)
{
    const SecretsDuServeur secrets{u"mot de passe"_s, {}, {}};
    ASSERT_EQ(coffre.enregistrer(secrets, id, u"l"_s), std::nullopt);
    {
        const ServiceDeSecretsDeTest::Verrouillage verrouillage;
        ASSERT_EQ(verrouillage.echec, QString());
        EXPECT_EQ(coffre.lire(id), std::nullopt);
    }

    const std::optional<ErreurDeTrousseau> refus = coffre.enregistrer(SecretsDuServeur{}, id, u"l"_s);

    ASSERT_TRUE(refus.has_value());
    EXPECT_EQ(refus->cause, ErreurDeTrousseau::Cause::verrouille);
    EXPECT_EQ(coffre.lire(id), secrets);
    // Read fine this time, the secrets the user clears go.
    EXPECT_EQ(coffre.enregistrer(SecretsDuServeur{}, id, u"l"_s), std::nullopt);
    EXPECT_TRUE(ServiceDeSecretsDeTest::items(coffre.service()).isEmpty());
}

TEST_F(AKeychainVault, storesTypedSecretsOverAnItemItCouldNotReadAndDeletesWhenTheyAreClearedLater)
{
    ASSERT_EQ(coffre.enregistrer({u"ancien"_s, {}, {}}, id, u"l"_s), std::nullopt);
    {
        const ServiceDeSecretsDeTest::Verrouillage verrouillage;
        ASSERT_EQ(verrouillage.echec, QString());
        EXPECT_EQ(coffre.lire(id), std::nullopt);
    }

    EXPECT_EQ(coffre.enregistrer({u"tapé"_s, {}, {}}, id, u"l"_s), std::nullopt);
    EXPECT_EQ(coffre.lire(id), (SecretsDuServeur{u"tapé"_s, {}, {}}));
    EXPECT_EQ(coffre.enregistrer(SecretsDuServeur{}, id, u"l"_s), std::nullopt);
    EXPECT_TRUE(ServiceDeSecretsDeTest::items(coffre.service()).isEmpty());
}

} // namespace
