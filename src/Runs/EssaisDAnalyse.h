// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Runs/SorteDIssue.h"
#include "platform/Threads/Horloge.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

class PVError;

// The memory of one photo's request loop in an analysis or translation run: how many requests
// were retried and what the failed ones were. An attempt is "recoverable" when its error was a transport failure or the
// service's "analyse_en_cours": the service may have taken the request, and charged it, without the answer coming back.
class EssaisDAnalyse {
public:
    using Kind = SorteDIssue;

    // What to do after a failed attempt: send again after `attente`, or end with an outcome.
    struct Decision {
        bool reessayer = false;
        std::chrono::seconds attente{0};
        Kind kind = Kind::failure;
        QString message;
        std::optional<QString> fatal;
    };

    // `perteDeConnexion` is the run-stopping message of a connection lost for good.
    explicit EssaisDAnalyse(QString perteDeConnexion = connexionPerdue());

    // Classifies the failure of the current attempt.
    [[nodiscard]] Decision apresLEchec(const PVError& erreur);
    // After the wait of a retry: the outcome when the run stops or the task was cancelled
    // (`annule`), else none and the next attempt begins.
    [[nodiscard]] std::optional<Decision> apresLAttente(bool annule, bool arrete);
    // The wait of a retry on `horloge` (a wait cut by the task's stop counts as a finished one),
    // then apresLAttente with the task's stop and `arrete()`, the run's stop read after the wait.
    QCoro::Task<std::optional<Decision>> attendre(
        Decision decision, std::stop_token jeton, Horloge& horloge, std::function<bool()> arrete);

    [[nodiscard]] int essai() const { return numero; }

    // The sentence of the outcome that stops an analysis when the connection to the service is
    // lost, and the one that stops a translation.
    [[nodiscard]] static QString connexionPerdue();
    [[nodiscard]] static QString connexionPerduePourLaTraduction();

    // The message of a run whose batch could not be opened: the service's run-stopping text, else
    // the error's own, else `repli` (already translated).
    [[nodiscard]] static QString messageDOuverture(const PVError& erreur, const QString& repli);

    // Whether the service's answer to a photo asked for again after its batch closed gives the
    // photo up for good (the batch or its reservation is gone, or the request can never pass).
    [[nodiscard]] static bool sansReprise(const PVError& erreur);

private:
    [[nodiscard]] Decision fin(Kind kind, const QString& message, std::optional<QString> fatal = std::nullopt) const;
    // The photo may have been charged: this attempt or the one before was recoverable.
    [[nodiscard]] bool peutEtreDebitee() const { return marqueCourante || marquePrecedente; }

    QString perteDeConnexion;
    int numero = 0;
    QString dernierMessage;
    QString messageCourant;
    bool marqueCourante = false;
    bool marquePrecedente = false;
    bool transportCourant = false;
};
