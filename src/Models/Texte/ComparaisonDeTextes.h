// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

#include <optional>

class MotifCompose;

// The text comparisons and foldings that names, keywords, places and searches share. Every one of
// them treats canonically equivalent texts alike ("é" precomposed or as "e" and a combining
// accent), and none depends on a locale. Pure; any thread.

// Full Unicode case folding, the same in every locale ("ß" and "SS" fold alike to "ss").
[[nodiscard]] QString plierLaCasse(const QString& texte);

// The text without its diacritics: canonically decomposed, every non-spacing mark removed, then
// composed again ("Été" gives "Ete"; "ø", a letter of its own, stays).
[[nodiscard]] QString sansDiacritiques(const QString& texte);

// Case and diacritics both set aside: decomposed, case folded, decomposed again (a folded letter
// may come out precomposed) and stripped of its non-spacing marks, so "İ", "I" and "i" fold
// alike. The result stays decomposed: it is made to compare with texts folded the same way.
[[nodiscard]] QString plierCasseEtDiacritiques(const QString& texte);

// The ordinary code point of a full-width or half-width compatibility form ("Ａ" gives "A", the
// ideographic space a space, "ｶ" gives "カ"); none for any other code point.
[[nodiscard]] std::optional<char32_t> formeSansLargeur(char32_t point);
// The text with every full-width and half-width form replaced by its ordinary code point.
[[nodiscard]] QString sansLargeur(const QString& texte);

// The order of file names in a file browser: case ignored, runs of digits compared by value
// ("IMG_2" before "IMG_10"), under the process locale (the root order when that locale is C,
// which has no collation rules). Negative, zero or positive like QString::compare. Main thread or
// any thread: each thread keeps its own collator.
[[nodiscard]] int comparerCommeDesNomsDeFichiers(const QString& a, const QString& b);
// The key of a name in that order, for sorting many names: two keys compare as their names do.
[[nodiscard]] QCollatorSortKey cleDeNomDeFichier(const QString& nom);

// The same text up to canonical equivalence.
[[nodiscard]] bool memeTexte(const QString& a, const QString& b);
// Same length and the same text (memeTexte) at every position.
[[nodiscard]] bool memeListe(const QStringList& a, const QStringList& b);

// The same text up to canonical equivalence and full Unicode case folding, in no locale. Nothing
// else is ignored: accents, spaces, punctuation and character width count ("Paris" = "PARIS",
// "Ete" ≠ "Été", " Paris" ≠ "Paris").
[[nodiscard]] bool memeTexteSansCasse(const QString& a, const QString& b);
// `liste` holds `texte` in the sense of memeTexteSansCasse.
[[nodiscard]] bool contientSansCasse(const QStringList& liste, const QString& texte);
// Each text of `liste` that `autre` lacks, in the order of `liste`; `contient` tells whether a list
// holds a text.
[[nodiscard]] QStringList absentsDe(const QStringList& liste, const QStringList& autre,
    bool (*contient)(const QStringList&, const QString&) = contientSansCasse);

// `motif` occurs in `texte`, characters compared exactly up to canonical equivalence, and only
// where whole characters match: "e" is not found in "é", whichever way either is encoded. An
// empty motif is found everywhere.
[[nodiscard]] bool contientTexte(const QString& texte, const QString& motif);
// The text in the canonical composed form that contientTexte compares in: a text searched many
// times is put in that form once.
[[nodiscard]] QString enFormeComposee(const QString& texte);
// contientTexte for a text and a motif both already in composed form (enFormeComposee).
[[nodiscard]] bool contientTexteCompose(const QString& texte, const QString& motif);
// The same, for a motif made ready to be searched for in many texts.
[[nodiscard]] bool contientTexteCompose(const QString& texte, const MotifCompose& motif);
// Every text that holds `nouveau` (contientTexte) holds `ancien` too: `nouveau` is `ancien` followed
// by more text that starts at a boundary of characters, both in composed form; `ancien` not empty.
[[nodiscard]] bool prolonge(const QString& nouveau, const QString& ancien);
