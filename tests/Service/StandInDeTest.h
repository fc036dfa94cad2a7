// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/PVClient.h"
#include "platform/Network/SessionURL.h"
#include "support/StandInDuService.h"

#include <QJsonArray>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// Clients of the stand-in service, one process for the whole suite, reached over HTTPS with the
// test authority. Each test opens accounts of its own; programmed failures end with the test.
class AClientOfTheStandIn : public ::testing::Test {
protected:
    struct Compte {
        QString email;
        QString jeton;
        QString codeDeParrainage;
    };

    static inline std::unique_ptr<StandInDuService> standIn;

    static void SetUpTestSuite() { standIn = std::make_unique<StandInDuService>(); }
    static void TearDownTestSuite() { standIn.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(standIn->pret()) << standIn->erreur().toStdString();
        SessionURL::faireConfianceEnTest(StandInDuService::certificatDeLAutorite());
    }
    void TearDown() override
    {
        EXPECT_EQ(standIn->envoyer("DELETE", QStringLiteral("test/failures")).statut, 200);
        SessionURL::faireConfianceEnTest({});
    }

    [[nodiscard]] static PVClient client(std::optional<QString> jeton = std::nullopt)
    {
        return PVClient{QUrl(standIn->adresse()), std::move(jeton), {}};
    }

    // An address no other test uses.
    [[nodiscard]] static QString nouvelleAdresse()
    {
        static std::atomic<int> numero = 0;
        return QStringLiteral("photographe%1@example.org").arg(++numero);
    }

    // A new account with that balance and a session open on it.
    [[nodiscard]] static Compte ouvrirUnCompte(qint64 credits = 25, bool suspendu = false)
    {
        const QString email = nouvelleAdresse();
        const auto reponse = standIn->envoyer("POST", QStringLiteral("test/accounts"),
            {{QStringLiteral("email"), email}, {QStringLiteral("credits"), credits},
                {QStringLiteral("suspended"), suspendu}, {QStringLiteral("session"), true}});
        EXPECT_EQ(reponse.statut, 200);
        return {email, reponse.objet.value(QStringLiteral("token")).toString(),
            reponse.objet.value(QStringLiteral("referralCode")).toString()};
    }

    // The last sign-in code the stand-in sent to that address.
    [[nodiscard]] static QString dernierCode(const QString& email)
    {
        return standIn
            ->envoyer(
                "GET", QStringLiteral("test/last-code?email=") + QString::fromLatin1(QUrl::toPercentEncoding(email)))
            .objet.value(QStringLiteral("code"))
            .toString();
    }

    // The failure answers the requests it catches until the end of the test (see the stand-in's
    // "test/failures" control for its members).
    static void programmerPanne(const QJsonObject& panne)
    {
        ASSERT_EQ(standIn->envoyer("POST", QStringLiteral("test/failures"), panne).statut, 200);
    }

    // The requests the stand-in received since the last `oublierLesRequetes`.
    [[nodiscard]] static QJsonArray requetes()
    {
        return standIn->envoyer("GET", QStringLiteral("test/requests"))
            .objet.value(QStringLiteral("requests"))
            .toArray();
    }
    static void oublierLesRequetes()
    {
        ASSERT_EQ(standIn->envoyer("DELETE", QStringLiteral("test/requests")).statut, 200);
    }
};
