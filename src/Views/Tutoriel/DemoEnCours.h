// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class RootView;

// Whether the tutorial's demo photos stand in for the user's empty library: a tutorial step is
// shown and the library holds no photo. While it holds, nothing may write, rename or move a file
// or spend credits: the menus, the bar, the Delete key and the inspector's rename and erase
// controls consult it. Main thread.
[[nodiscard]] bool demoEnCours(const RootView& etat);
