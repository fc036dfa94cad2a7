// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/PVAccount.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Network/SessionURL.h"
#include "support/DevantLeStandIn.h"
#include "support/FinDeTache.h"
#include "support/StandInDuService.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>

// An account in front of the local stand-in of the service (one per suite, reached over TLS with
// the test authority), with user defaults in a temporary file and an in-memory keychain. Each
// test uses addresses of its own; the stand-in's programmed failures and request journal are
// cleared before each test.
class AnAccount : public DevantLeStandIn<> {
protected:

    void SetUp() override
    {
        exigerLeStandIn();
        controler("DELETE", "/test/failures");
        controler("DELETE", "/test/requests");
    }

    // The account, made at the first use, from what the keychain and the defaults hold then.
    PVAccount& compte()
    {
        if (!compte_)
            compte_ = std::make_unique<PVAccount>(defaults, trousseau, [this] { return adresse; });
        return *compte_;
    }

    // Runs a task of the account to its end.
    template <class T>
    static T attendre(QCoro::Task<T> tache)
    {
        return finDe(std::move(tache));
    }

    // A test control of the stand-in (or any request of its API, from a browser's point of view).
    static httplib::Result controler(
        const std::string& methode, const std::string& chemin, const QJsonObject& corps = {})
    {
        httplib::SSLClient client("127.0.0.1", standIn->portEcoute());
        client.set_ca_cert_path(StandInDuService::certificatDeLAutorite().toStdString().c_str());
        client.enable_server_certificate_verification(true);
        const std::string texte = QJsonDocument(corps).toJson(QJsonDocument::Compact).toStdString();
        if (methode == "GET")
            return client.Get(chemin);
        if (methode == "DELETE")
            return client.Delete(chemin);
        return client.Post(chemin, texte, "application/json");
    }
    static QJsonObject objet(const httplib::Result& resultat)
    {
        return resultat ? QJsonDocument::fromJson(QByteArray::fromStdString(resultat->body)).object() : QJsonObject{};
    }

    static QString dernierCode(const QString& email)
    {
        return objet(controler("GET", "/test/last-code?email=" + QUrl::toPercentEncoding(email).toStdString()))
            .value(u"code")
            .toString();
    }
    // Makes the account at the stand-in; its token when `session`.
    static QJsonObject preparerCompte(const QString& email, qint64 credits, bool session)
    {
        return objet(controler("POST", "/test/accounts",
            {{QStringLiteral("email"), email}, {QStringLiteral("credits"), credits},
                {QStringLiteral("session"), session}}));
    }
    // The next request of that method and path answers with that status and code.
    static void programmerPanne(const QString& methode, const QString& chemin, int statut, const QString& code)
    {
        controler("POST", "/test/failures",
            {{QStringLiteral("method"), methode}, {QStringLiteral("path"), chemin}, {QStringLiteral("status"), statut},
                {QStringLiteral("error"), code}});
    }
    // The requests the stand-in received since the test began, as "METHOD path".
    static QStringList requetes()
    {
        QStringList lignes;
        for (const auto& requete : objet(controler("GET", "/test/requests")).value(u"requests").toArray()) {
            const QJsonObject r = requete.toObject();
            if (!r.value(u"path").toString().startsWith(u"test/"))
                lignes.append(r.value(u"method").toString() + u' ' + r.value(u"path").toString());
        }
        return lignes;
    }
    static QJsonArray journal() { return objet(controler("GET", "/test/requests")).value(u"requests").toArray(); }

    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(QStringLiteral("defaults.json"))};
    RangementEnMemoire trousseau;
    QUrl adresse{standIn ? standIn->adresse() : QString()};
    std::unique_ptr<PVAccount> compte_;
};
