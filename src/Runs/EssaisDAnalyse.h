// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Runs/AnalysisCoordinator.h"

class PVError;

// The memory of one photo's request loop: how many requests were retried and what the failed ones
// were. An attempt is "recoverable" when its error was a transport failure or the service's
// "analyse_en_cours": the service may have taken the request, and charged it, without the answer
// coming back.
class EssaisDAnalyse {
public:
    using Kind = AnalysisCoordinator::PhotoOutcome::Kind;

    // What to do after a failed attempt: send again after `attente`, or end with an outcome.
    struct Decision {
        bool reessayer = false;
        std::chrono::seconds attente{0};
        Kind kind = Kind::failure;
        QString message;
        std::optional<QString> fatal;
    };

    EssaisDAnalyse();

    // Classifies the failure of the current attempt.
    [[nodiscard]] Decision apresLEchec(const PVError& erreur);
    // After the wait of a retry: the outcome when the run stops or the task was cancelled
    // (`annule`), else none and the next attempt begins.
    [[nodiscard]] std::optional<Decision> apresLAttente(bool annule, bool arrete);

    [[nodiscard]] int essai() const { return numero; }

    // The sentence of the outcome that stops a run when the connection to the service is lost.
    [[nodiscard]] static QString connexionPerdue();

private:
    [[nodiscard]] Decision fin(Kind kind, const QString& message, std::optional<QString> fatal = std::nullopt) const;
    // The photo may have been charged: this attempt or the one before was recoverable.
    [[nodiscard]] bool peutEtreDebitee() const { return marqueCourante || marquePrecedente; }

    int numero = 0;
    QString dernierMessage;
    QString messageCourant;
    bool marqueCourante = false;
    bool marquePrecedente = false;
    bool transportCourant = false;
};
