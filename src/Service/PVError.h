// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QJsonObject;

// A failed exchange with the remote service, with the user text of each case.
class PVError {
public:
    enum class Cas : std::uint8_t {
        insufficientCredits, // the service refused with "solde_insuffisant"
        http,                // the service refused with any other code
        transport,           // no reply: the payload is already a user sentence
        message,             // a ready-made user sentence
        notSignedIn,         // the token was needed and there is none
        cancelled,           // the exchange was cancelled, or the user gave up
        badResponse,         // a success reply lacks what the operation needs
    };

    static PVError insufficientCredits(qint64 required, qint64 available);
    static PVError http(int status, const QString& code, const QString& message);
    static PVError transport(const QString& phrase);
    static PVError message(const QString& phrase);
    static PVError notSignedIn();
    static PVError cancelled();
    static PVError badResponse();

    // The refusal carried by a reply whose status is outside 200 to 299: the service's "error"
    // code ("erreur" without one) and "message" (a translated default without one).
    static PVError depuisRefus(int status, const QJsonObject& reponse);

    [[nodiscard]] Cas cas() const { return casDeLErreur; }
    [[nodiscard]] qint64 required() const { return requis; }
    [[nodiscard]] qint64 available() const { return disponibles; }
    [[nodiscard]] int status() const { return statut; }
    [[nodiscard]] const QString& code() const { return codeDuService; }
    // The service's message (http), or the sentence of transport and message.
    [[nodiscard]] const QString& texte() const { return phrase; }

    // The user text of the error, in the interface language.
    [[nodiscard]] QString errorDescription() const;
    // Present when the error must stop a whole analysis or translation run: the sentence to show.
    [[nodiscard]] std::optional<QString> fatalMessage() const;
    // The sentence for a refusal of the service, in the interface language.
    [[nodiscard]] static QString messageForCode(int status, const QString& code, const QString& message);

    friend bool operator==(const PVError&, const PVError&) = default;

private:
    explicit PVError(Cas cas) : casDeLErreur(cas) {}

    Cas casDeLErreur;
    qint64 requis = 0;
    qint64 disponibles = 0;
    int statut = 0;
    QString codeDuService;
    QString phrase;
};
