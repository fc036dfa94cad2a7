// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/PVClient.h"
#include "platform/Network/SessionURL.h"
#include "support/ServeurHTTPSDeTest.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

// A client signed in with the token "jeton-1", in front of a loopback HTTPS server whose base
// path is "/api".
class AServiceClient : public ::testing::Test {
protected:
    // The trusted authority is static, not tied to one client, so TearDown has to clear it or it
    // would carry over to later tests.
    void SetUp() override { SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite()); }
    void TearDown() override { SessionURL::faireConfianceEnTest({}); }

    // Passing std::nullopt gives a client without a token.
    [[nodiscard]] PVClient client(std::optional<QString> jeton = QStringLiteral("jeton-1")) const
    {
        return PVClient{serveur.adresse(QStringLiteral("api")), std::move(jeton), {}};
    }

    // The path comes without a leading slash: "v1/account" is answered at "/api/v1/account".
    void repondre(const std::string& methode, const std::string& chemin, int statut, const std::string& corps)
    {
        serveur.repondre(methode, "/api/" + chemin, {statut, corps});
    }

    // Gives an empty request when none has arrived, so a test that expected one fails on its
    // contents instead of reading past the end.
    [[nodiscard]] ServeurHTTPSDeTest::Requete derniere() const
    {
        const auto toutes = serveur.requetes();
        return toutes.empty() ? ServeurHTTPSDeTest::Requete{} : toutes.back();
    }

    // Text that is not a JSON object gives an empty object, not an error.
    static QJsonObject json(const std::string& texte)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(texte)).object();
    }

    ServeurHTTPSDeTest serveur;
};
