// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/AnalysisContext.h"
#include "Service/BatchHandle.h"
#include "Service/DemandeDeTraduction.h"
#include "Service/EtatDuCompte.h"
#include "Service/FournisseurDeConnexion.h"
#include "Service/IssueDeConnexion.h"
#include "Service/MessageDAide.h"
#include "Service/Offre.h"
#include "Service/PVError.h"
#include "Service/Parrainage.h"
#include "Service/PurchaseRecord.h"
#include "Service/ReglageEnvoye.h"
#include "Service/ReglageRecu.h"
#include "Service/TravailDuService.h"
#include "platform/Network/RequeteURL.h"
#include "platform/Result/Resultat.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <stop_token>
#include <variant>

struct ResultatDeTransfert;

// The client of the remote service: its base URL and, when somebody is signed in, the session
// token. Each call makes exactly one attempt over the process's URL session and waits for the
// end of it: call it from a worker thread. A stop requested through `arret` cancels the exchange,
// which then fails with `cancelled`.
class PVClient {
public:
    using Rien = std::monostate;

    QUrl baseURL;
    std::optional<QString> token;
    LimitesDeTemps limites; // the request's own limits; shorter ones only in tests

    // The base URL with `path` appended to its path, one slash between them.
    [[nodiscard]] QUrl adresseDe(const QString& path) const;

    // One exchange: `path` is appended to the base URL's path, the body goes as compact JSON,
    // "Content-Type: application/json" always, the token when `auth` asks for it. The reply's
    // JSON object for any status from 200 to 299.
    [[nodiscard]] Resultat<QJsonObject, PVError> request(const QString& method, const QString& path,
        const std::optional<QJsonObject>& body, bool auth, std::stop_token arret = {}) const;

    // What an ended transfer means: the reply object for a 2xx status, else the refusal, the
    // cancellation or the transport failure.
    [[nodiscard]] static Resultat<QJsonObject, PVError> lireLeTransfert(const ResultatDeTransfert& transfert);

    // Sign-in; these never carry the token.
    [[nodiscard]] Resultat<Rien, PVError> requestCode(const QString& email, std::stop_token arret = {}) const;
    [[nodiscard]] Resultat<IssueDeConnexion, PVError> verify(const QString& email, const QString& code,
        const QString& device, const QString& referralCode, std::stop_token arret = {}) const;
    [[nodiscard]] Resultat<IssueDeConnexion, PVError> exchange(FournisseurDeConnexion provider, const QString& code,
        const QString& verifier, std::stop_token arret = {}) const;

    // The account; each needs the token.
    [[nodiscard]] Resultat<Rien, PVError> signOut(std::stop_token arret = {}) const;
    [[nodiscard]] Resultat<EtatDuCompte, PVError> account(std::stop_token arret = {}) const;
    // The number of other computers signed out.
    [[nodiscard]] Resultat<qint64, PVError> revokeOtherDevices(std::stop_token arret = {}) const;
    [[nodiscard]] Resultat<Parrainage, PVError> referral(std::stop_token arret = {}) const;
    [[nodiscard]] Resultat<QList<ReglageRecu>, PVError> fetchSettings(std::stop_token arret = {}) const;
    [[nodiscard]] Resultat<QList<ReglageRecu>, PVError> pushSettings(
        const QList<ReglageEnvoye>& items, std::stop_token arret = {}) const;
    // The address of the payment page of a pack.
    [[nodiscard]] Resultat<QUrl, PVError> checkout(const QString& packId, std::stop_token arret = {}) const;
    [[nodiscard]] Resultat<QList<PurchaseRecord>, PVError> purchases(std::stop_token arret = {}) const;

    // The offer and the help form carry the token when one is held.
    [[nodiscard]] Resultat<Offre, PVError> packs(std::stop_token arret = {}) const;
    // The reply object, read by the help form.
    [[nodiscard]] Resultat<QJsonObject, PVError> support(const MessageDAide& message, std::stop_token arret = {}) const;

    // Batches; each needs the token.
    [[nodiscard]] Resultat<BatchHandle, PVError> openBatch(qint64 photoCount, std::stop_token arret = {}) const;
    struct Liberation {
        qint64 released = 0;  // credits given back
        qint64 available = 0; // the balance after the release
        friend bool operator==(const Liberation&, const Liberation&) = default;
    };
    [[nodiscard]] Resultat<Liberation, PVError> closeBatch(
        const QString& batch, const QString& reason, std::stop_token arret = {}) const;
    [[nodiscard]] Resultat<TravailDuService, PVError> analyze(const QString& batch, const QString& idempotencyKey,
        const QByteArray& image, const QString& mediaType, const AnalysisContext& context,
        std::stop_token arret = {}) const;
    [[nodiscard]] Resultat<TravailDuService, PVError> translate(const QString& batch, const QString& idempotencyKey,
        const DemandeDeTraduction& demande, std::stop_token arret = {}) const;

private:
    // `request` with a body already written (JSON whose members keep their order).
    [[nodiscard]] Resultat<QJsonObject, PVError> echanger(const QString& method, const QString& path,
        std::optional<QByteArray> corps, bool auth, std::stop_token arret) const;
};
