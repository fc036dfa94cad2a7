// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class RootView;

// The main window's answer to the Delete key: the selected visible photos, in display order, wait
// for the confirmation of their removal; nothing when none is selected and visible, or while a
// removal already waits. Main thread only.
void toucheSupprimer(RootView& etat);
