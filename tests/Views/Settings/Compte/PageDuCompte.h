// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/JetonDeSession.h"
#include "Service/PVAccount.h"
#include "Views/Settings/Compte/AccountSettings.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Network/SessionURL.h"
#include "support/AffichageQt.h"
#include "support/DevantLeStandIn.h"
#include "support/StandInDuService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// The account page of a PVAccount in front of the local stand-in of the service (one per suite,
// over TLS with the test authority), with user defaults in a temporary file and an in-memory
// keychain. The addresses the browser was asked to open are kept in `ouvertes`.
class AnAccountPage : public DevantLeStandIn<> {
protected:
    void SetUp() override
    {
        exigerLeStandIn();
        viderLeStandIn();
    }
    void TearDown() override
    {
        page.reset();
        (void)standIn->envoyer("DELETE", QStringLiteral("test/failures"));
    }

    // An address no other test uses.
    [[nodiscard]] static QString nouvelleAdresse()
    {
        static std::atomic<int> numero = 0;
        return QStringLiteral("page%1@example.org").arg(++numero);
    }
    // Makes the account at the stand-in; its new session's token.
    static QString ouvrirUneSession(const QString& email, qint64 credits = 25)
    {
        return standIn
            ->envoyer("POST", QStringLiteral("test/accounts"),
                {{QStringLiteral("email"), email}, {QStringLiteral("credits"), credits},
                    {QStringLiteral("session"), true}})
            .objet.value(QStringLiteral("token"))
            .toString();
    }
    static QString dernierCode(const QString& email)
    {
        return standIn
            ->envoyer(
                "GET", QStringLiteral("test/last-code?email=") + QString::fromLatin1(QUrl::toPercentEncoding(email)))
            .objet.value(QStringLiteral("code"))
            .toString();
    }
    // Every later request of that method and path gets this JSON body in place of the service's.
    static void repondre(const QString& methode, const QString& chemin, const QJsonObject& corps)
    {
        ASSERT_EQ(standIn
                      ->envoyer("POST", QStringLiteral("test/failures"),
                          {{QStringLiteral("method"), methode}, {QStringLiteral("path"), chemin},
                              {QStringLiteral("status"), 200}, {QStringLiteral("times"), 0},
                              {QStringLiteral("body"),
                                  QString::fromUtf8(QJsonDocument(corps).toJson(QJsonDocument::Compact))}})
                      .statut,
            200);
    }
    static void programmerPanne(const QJsonObject& panne)
    {
        ASSERT_EQ(standIn->envoyer("POST", QStringLiteral("test/failures"), panne).statut, 200);
    }
    // The requests of the service's API since the test began, as "METHOD path".
    static QStringList requetes()
    {
        QStringList lignes;
        const QJsonArray journal = standIn->envoyer("GET", QStringLiteral("test/requests"))
                                       .objet.value(QStringLiteral("requests"))
                                       .toArray();
        for (const auto& requete : journal) {
            const QJsonObject r = requete.toObject();
            if (!r.value(QStringLiteral("path")).toString().startsWith(QStringLiteral("test/")))
                lignes.append(r.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                    + r.value(QStringLiteral("path")).toString());
        }
        return lignes;
    }

    // The account, made at the first use, signed in with `jeton` when one is given then.
    PVAccount& compte(const std::optional<QString>& jeton = std::nullopt)
    {
        if (!compte_) {
            if (jeton)
                saveSessionToken(*jeton, trousseau);
            compte_ = std::make_unique<PVAccount>(defaults, trousseau, [this] { return adresse; });
        }
        return *compte_;
    }
    // The page over the account, shown at the settings window's size; it starts its loading.
    AccountSettings& montrer()
    {
        page = std::make_unique<AccountSettings>(compte(), [this](const QUrl& a) {
            ouvertes.append(a);
            return navigateurOuvre;
        });
        page->resize(760, 560);
        page->show();
        return *page;
    }
    // Turns the event loop until `condition` holds (at most 60 s).
    template <class F>
    static bool attendreQue(F condition)
    {
        return QTest::qWaitFor(condition, 60000);
    }
    // Turns the event loop until the loading of the page has ended, and once more for the feeds.
    void chargement()
    {
        ASSERT_TRUE(attendreQue([this] { return !page->chargeEnCours(); }));
        QTest::qWait(1);
    }

    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(QStringLiteral("defaults.json"))};
    RangementEnMemoire trousseau;
    QUrl adresse{standIn ? standIn->adresse() : QString()};
    std::unique_ptr<PVAccount> compte_;
    std::unique_ptr<AccountSettings> page;
    QList<QUrl> ouvertes;
    bool navigateurOuvre = true;
};
