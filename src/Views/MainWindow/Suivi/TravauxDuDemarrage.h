// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <stop_token>

class AppSettings;
class ModelContext;
class PVAccount;
class RootView;
class SuiviDesFichiers;

// The housekeeping the main window runs each time its content comes on screen, one chore after
// the other on the main thread: the replay of an interrupted rename (its leftovers into
// restesDuRenommage), the default fields, and, only while no analysis or translation runs in the
// process, the photos left in analysis put back to handle and the held batches recovered; then
// the account and its offer, the settings synchronisation, the missing files, and the
// stale-thumbnail sweep. Each chore absorbs its own failures; nothing is shown but their results.
struct TravauxDuDemarrage {
    // A step gets the chores' stop token: once it is stopped the window, its library and its
    // context may be gone, and a step that resumes after an await must not touch them.
    using Etape = std::function<QCoro::Task<void>(std::stop_token)>;

    RootView& etat;
    ModelContext& contexte;
    SuiviDesFichiers& fichiers;
    // The account's refresh and offer, the recovery of held batches, the settings
    // synchronisation and the missing-file pass: the application's own by default
    // (avecLesEtapesDeLApplication).
    Etape rafraichirLeCompte;
    Etape actualiserOffre;
    Etape reprendreLesLots;
    Etape synchroniser;
    Etape marquerLesFichiersManquants;

    // The chores with the application's steps over `compte` and `settings`.
    [[nodiscard]] static TravauxDuDemarrage avecLesEtapesDeLApplication(
        RootView& etat, ModelContext& contexte, SuiviDesFichiers& fichiers, PVAccount& compte, AppSettings& settings);

    // Runs the chores in order; stops at the next step once `jeton` is stopped.
    QCoro::Task<void> executer(std::stop_token jeton) const;

    // Photos of the context's container whose stored status is "enAnalyse" go back to "aTraiter";
    // saved when at least one changed. The number changed (0 after a failed fetch).
    static int remettreLesPhotosEnAnalyse(ModelContext& contexte);
};
