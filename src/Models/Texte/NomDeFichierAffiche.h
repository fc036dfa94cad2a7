// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A file name as the program shows it, in the grid, the inspector, the sheets and the banners:
// the name of a file, never text that acts on the text around it.
// - Control characters become visible: the C0 controls and DEL as their control pictures
//   (U+2400…U+2421: a line break is drawn "␊", never made), the C1 controls, the line and
//   paragraph separators, the directional formatting characters (embeddings, overrides, isolates,
//   marks) and any lone half of a surrogate pair as U+FFFD. An override inside the name thus
//   cannot turn "…exe.jpg" into "…gpj.exe".
// - A name that holds right-to-left letters or digits, or held a directional formatting character,
//   is isolated (U+2068 FIRST STRONG ISOLATE … U+2069 POP DIRECTIONAL ISOLATE), so that it neither
//   reorders the sentence it stands in nor is reordered by it. Other names are left as they are.
// Pure; any thread.
[[nodiscard]] QString nomDeFichierAffiche(const QString& nom);
