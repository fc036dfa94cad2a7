// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QJsonObject;

// What a sign-in by e-mail code or by a provider gives back.
struct IssueDeConnexion {
    // What became of the referral code sent with the sign-in.
    struct Parrainage {
        bool applique = false;
        std::optional<QString> erreur; // the service's code of a refused referral
        qint64 pourcentage = 20;       // the discount an applied code gives
        friend bool operator==(const Parrainage&, const Parrainage&) = default;
    };

    QString token;
    QString email;
    qint64 credits = 0;
    std::optional<Parrainage> parrainage; // none when the reply says nothing of it

    // None without a "token" text and an "account" object; `emailParDefaut` stands for a missing
    // "email" of the account.
    [[nodiscard]] static std::optional<IssueDeConnexion> depuisJSON(
        const QJsonObject& objet, const QString& emailParDefaut);

    friend bool operator==(const IssueDeConnexion&, const IssueDeConnexion&) = default;
};
