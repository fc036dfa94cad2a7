// SPDX-License-Identifier: GPL-3.0-or-later
// The Google sign-in end to end: the system browser is a script that opens the service's start
// page and, like the desktop, launches the program again with the "pictavo:" address it was sent
// to; that launch hands it to the running instance over a private session bus.
#include "CompteDeTest.h"

#include "Service/FenetreDeConnexion.h"
#include "Service/JetonDeSession.h"
#include "Service/RetoursDeConnexion.h"
#include "platform/Instance/InstanceUnique.h"
#include "support/AffichageQt.h"
#include "support/ServiceDeSecretsDeTest.h"

#include <thread>

using namespace Qt::StringLiterals;

namespace {

class AGoogleSignIn : public AnAccount {
protected:
    void SetUp() override
    {
        AnAccount::SetUp();
        const QString echec = ServiceDeSecretsDeTest::demarrer(); // brings up the private session bus
        ASSERT_TRUE(echec.isEmpty()) << echec.toStdString();
        instance = std::make_unique<InstanceUnique>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"premiere"_s));
        ASSERT_EQ(instance->demarrer({}), InstanceUnique::Role::premiere);
        QObject::connect(
            instance.get(), &InstanceUnique::argumentsRecus, instance.get(), &RetoursDeConnexion::recevoir);
        compte().setSurfaceGoogle(
            std::make_shared<FenetreDeConnexion>([this](const QUrl& depart) { return naviguer(depart); }));
    }
    void TearDown() override
    {
        if (lancement.joinable())
            lancement.join();
        instance.reset();
        QDBusConnection::disconnectFromBus(u"premiere"_s);
    }

    // The browser: follows the start page to the address it redirects to, then the desktop starts
    // a second instance with that address. Both run off the main thread, as they do for real.
    bool naviguer(const QUrl& depart)
    {
        adresses.append(depart);
        if (!suivreLaPage)
            return true;
        const auto page = controler("GET", depart.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
        if (!page || page->status != 302)
            return false;
        const QString retour = QString::fromStdString(page->get_header_value("Location"));
        lancement = std::thread([retour] {
            auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"seconde"_s);
            {
                InstanceUnique seconde(bus);
                if (seconde.demarrer({retour}) != InstanceUnique::Role::transmise)
                    qWarning("the second launch did not hand its address over");
            }
            QDBusConnection::disconnectFromBus(u"seconde"_s);
        });
        return true;
    }

    std::unique_ptr<InstanceUnique> instance;
    std::thread lancement;
    QList<QUrl> adresses;
    bool suivreLaPage = true;
};

TEST_F(AGoogleSignIn, signsInWithTheAddressTheBrowserHandsBackToTheRunningProgram)
{
    controler("POST", "/test/provider", {{u"provider"_s, u"google"_s}, {u"email"_s, u"g@example.org"_s}});
    QSignalSpy sessions(&compte(), &PVAccount::sessionOuverte);
    attendre(compte().signIn(FournisseurDeConnexion::google, u" "_s));
    EXPECT_EQ(compte().lastError(), std::nullopt);
    EXPECT_TRUE(compte().isSignedIn());
    EXPECT_EQ(compte().email(), u"g@example.org"_s);
    EXPECT_FALSE(compte().isWorking());
    EXPECT_EQ(sessions.count(), 1);
    EXPECT_EQ(readSessionToken(trousseau), compte().token());
    ASSERT_EQ(adresses.size(), 1);
    EXPECT_FALSE(QUrlQuery(adresses.first()).hasQueryItem(u"referral"_s));
}

TEST_F(AGoogleSignIn, showsTheProvidersRefusalButNothingForACancellation)
{
    const struct {
        QString erreur;
        std::optional<QString> message;
    } cas[] = {
        {u"annule"_s, std::nullopt},
        {u"adresse"_s, u"Cette adresse Google n'est pas vérifiée. Utilisez le code par courriel."_s},
        {u"autre"_s, u"Google n'a pas pu confirmer la connexion. Réessayez."_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.erreur.toStdString());
        controler("POST", "/test/provider", {{u"provider"_s, u"google"_s}, {u"error"_s, c.erreur}});
        attendre(compte().signIn(FournisseurDeConnexion::google, {}));
        if (lancement.joinable())
            lancement.join();
        EXPECT_EQ(compte().lastError(), c.message);
        EXPECT_FALSE(compte().isSignedIn());
        EXPECT_FALSE(compte().isWorking());
    }
    EXPECT_TRUE(requetes().filter(u"exchange"_s).isEmpty());
}

TEST_F(AGoogleSignIn, endsWithoutMessageWhenTheUserGivesUpOrANewerSignInStarts)
{
    suivreLaPage = false; // the user left the browser page
    std::stop_source abandon;
    auto premiere = compte().signIn(FournisseurDeConnexion::google, {}, abandon.get_token());
    auto seconde = compte().signIn(FournisseurDeConnexion::google, {}, abandon.get_token());
    attendre(std::move(premiere));
    abandon.request_stop();
    attendre(std::move(seconde));
    EXPECT_EQ(compte().lastError(), std::nullopt);
    EXPECT_FALSE(compte().isWorking());
    EXPECT_FALSE(compte().isSignedIn());

    // An address of the scheme arriving when no sign-in waits is ignored.
    RetoursDeConnexion::recevoir({u"pictavo://connexion?code=perdu"_s, u"/un/fichier.jpg"_s});
    EXPECT_FALSE(compte().isSignedIn());
}

} // namespace
