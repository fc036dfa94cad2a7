// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Calculs/BilanDeLot.h"

#include <QString>

#include <functional>
#include <optional>

class RootView;

// The long jobs whose end the main window announces.
enum class TypeDeTravail : std::uint8_t { analyse, traduction, envoi };

// What is known when a job's summary arrives.
struct FinDeTravail {
    TypeDeTravail type = TypeDeTravail::analyse;
    std::optional<BilanDeLot> bilan;
    // The job's sheet is presented.
    bool feuilleOuverte = false;
    // The message that stopped the run, if any.
    std::optional<QString> messageFatal;
    // The display name of the send's server (empty without a server).
    QString serveur;
};

// What the window does about it: close the job's sheet, show a banner (translated texts), and
// pass the same texts to the end-of-job notification whenever a banner is shown.
struct AnnonceDeFin {
    bool fermerLaFeuille = false;
    struct Texte {
        QString titre;
        QString message;
        bool isError = false;
        friend bool operator==(const Texte&, const Texte&) = default;
    };
    std::optional<Texte> bandeau;
    friend bool operator==(const AnnonceDeFin&, const AnnonceDeFin&) = default;
};

// The one rule of the job ends. A clean run (no failure, not interrupted, at least one photo
// done) closes its sheet and is announced; a run with failures is announced only while its sheet
// is closed, under "Analyse terminée avec des échecs", "Traduction interrompue" (interrupted or
// stopped by a fatal message), "Traduction terminée avec des échecs", "Envoi interrompu" (a send
// stopped with photos not sent, counted as the sheet counts them) or "Envoi terminé avec des
// échecs"; an analysis stopped by a fatal message is never announced (its sheet and the grid
// show the message). No summary, nothing. Texts in the current interface language.
[[nodiscard]] AnnonceDeFin annonceDeFin(const FinDeTravail& fin);

// The end-of-job notification (notifierFinDeTravail in the program).
using NotificationDeFin = std::function<void(const QString& titre, const QString& message)>;

// The window's handlers of the coordinators' `dernierBilan`: the announcement applied to the
// window's state (the sheet flag lowered, the banner replaced) and the notification posted.
void annoncerFinDeLot(RootView& etat, const std::optional<BilanDeLot>& bilan, bool analyse,
    const std::optional<QString>& messageFatal, const NotificationDeFin& notifier);
void annoncerFinDEnvoi(RootView& etat, const std::optional<BilanDeLot>& bilan,
    const std::optional<QString>& messageFatal, const QString& serveur, const NotificationDeFin& notifier);
