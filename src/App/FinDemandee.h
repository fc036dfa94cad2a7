// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/ChoixSansEnregistrer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// What the program does when something outside it asks it to end: the desktop session that
// closes (its request to save first, before the logout) or a signal (SIGTERM, SIGHUP, SIGINT).
// The steps are given as functions, so that their order and the choices hold without a window.
namespace FinDemandee {

struct Etapes {
    // Ends the edit of the field being typed in, so that its text is in the library.
    std::function<void()> terminerLaSaisie;
    // Saves what the library holds in memory: none when nothing is lost by ending now, else the
    // number of photos whose changes are still only in memory.
    std::function<std::optional<qsizetype>()> enregistrer;
    // The question a quit asks when the save failed, answered before it returns; none when there
    // is no window to ask from.
    std::function<ChoixSansEnregistrer(qsizetype photos)> demander;
    // Writes the loss to the system log and to standard error.
    std::function<void(const QString& ligne)> journaliser;
};

enum class Suite : std::uint8_t { laisserFinir, annuler };

// The exit status after a signal when the save failed.
inline constexpr int statutSansEnregistrement = 1;

// The session asks the program to save before it ends: the edit is ended, then the library is
// saved. When that fails and the session lets the program ask (`interactionPermise`, called only
// then), the question of a quit: "Réessayer" saves again (and asks again if that fails too),
// "Quitter et perdre…" lets the session end, "Ne pas quitter" cancels the logout. Without leave to
// ask, the loss is logged and the session ends.
[[nodiscard]] Suite pourLaSession(const Etapes& etapes, const std::function<bool()>& interactionPermise);

// A signal (`nom`) asks the program to end: the edit is ended, the save tried once. The exit
// status: 0 when nothing is lost, else statutSansEnregistrement, the loss logged.
[[nodiscard]] int pourUnSignal(const Etapes& etapes, const QString& nom);

} // namespace FinDemandee
