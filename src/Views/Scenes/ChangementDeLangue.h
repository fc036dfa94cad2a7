// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class RootView;

// What runs in the main window when the interface language changes, so that the window does not
// have to be made again.
struct TravauxQuiTournent {
    bool analyse = false;
    bool traduction = false;
    // A write of the export sheet or a send.
    bool exportation = false;
};

// The running work as the window's state knows it: its analysis, translation and send
// coordinators. `ecritureEnCours`: the export sheet's write runs.
[[nodiscard]] TravauxQuiTournent travauxEnCours(const RootView& etat, bool ecritureEnCours);

// The effect of a change of interface language on the main window's state: the selection emptied,
// pending confirmations and dialogs dropped, the sheets closed save the one whose work runs (the
// analysis, the translation or the export). What runs the work (coordinators, import service,
// send queue) and the banners are kept, so no progress, failure or end is lost.
void apresChangementDeLangue(RootView& etat, const TravauxQuiTournent& travaux);
