// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The text comparisons that names, keywords and searches share. Every one of them treats
// canonically equivalent texts alike ("é" precomposed or as "e" and a combining accent).

// The order of file names in a file browser: case ignored, runs of digits compared by value
// ("IMG_2" before "IMG_10"), under the process locale (the root order when that locale is C,
// which has no collation rules). Negative, zero or positive like QString::compare. Main thread or
// any thread: each thread keeps its own collator.
[[nodiscard]] int comparerCommeDesNomsDeFichiers(const QString& a, const QString& b);

// The same text up to canonical equivalence.
[[nodiscard]] bool memeTexte(const QString& a, const QString& b);

// The same text up to canonical equivalence and full Unicode case folding, in no locale. Nothing
// else is ignored: accents, spaces, punctuation and character width count ("Paris" = "PARIS",
// "Ete" ≠ "Été", " Paris" ≠ "Paris").
[[nodiscard]] bool memeTexteSansCasse(const QString& a, const QString& b);

// `motif` occurs in `texte`, characters compared exactly up to canonical equivalence, and only
// where whole characters match: "e" is not found in "é", whichever way either is encoded. An
// empty motif is found everywhere.
[[nodiscard]] bool contientTexte(const QString& texte, const QString& motif);
