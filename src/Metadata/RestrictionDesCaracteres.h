// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Texte/ReglesDeTexte.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The character rules of the settings applied to one text or to a keyword list. Nothing here reads
// the settings: callers pass the rules they read once (AppSettings::sanitizeRules()). Characters
// are user-perceived characters: a letter followed by a combining mark is one character. Every
// function is pure and may be called from any thread.

// The ASCII text that stands for one character under the ASCII rule ("’" gives "'", "œ" "oe",
// "…" "...", "°" " deg", "€" "EUR"; 19 characters in all); none for any other character.
[[nodiscard]] std::optional<QLatin1StringView> remplacementASCII(QStringView caractere);

// The ASCII form of a full-width character made of one code point: the ideographic space gives a
// space, U+FF01 to U+FF5E give U+0021 to U+007E; none for any other character.
[[nodiscard]] std::optional<QChar> versDemiChasse(QStringView caractere);

// Keeps the line feed and U+0020 to U+007F and drops every other code point (tabs and carriage
// returns included). With `garderIdeogrammes`, ideographs, CJK punctuation and symbols, bopomofo,
// full-width forms and the middle dot are kept too; kana and hangul are not.
[[nodiscard]] QString filtrerVersASCII(const QString& texte, bool garderIdeogrammes);

// Some character of the text is a letter or a number.
[[nodiscard]] bool contientUneLettreOuUnChiffre(const QString& texte);

// The text under the rules. `ascii`: each character is replaced from the table above, or copied
// when ideographs are kept (`garderIdeogrammes` and the text holds one), or brought to its ASCII
// half-width form; then accents are removed and the ASCII filter applied. `interdits`: each of its
// characters is removed. Then, whatever the rules, runs of spaces become one space and white
// space is trimmed at both ends. A text that had a letter or number and has none left gives the
// empty text.
[[nodiscard]] QString restreindreCaracteres(
    const QString& texte, bool ascii, const QString& interdits, bool garderIdeogrammes);

// One field text under the rules, ideographs kept; a text the rules would empty stays as it was,
// trimmed. Without rules the text comes back unchanged.
[[nodiscard]] QString restreindreTexte(const QString& texte, bool ascii, const QString& interdits);

// Keywords stored in the library: each restricted like a field text (ideographs kept, unchanged
// without rules), empty ones dropped, and a keyword whose lower-case form was already kept dropped
// (the first keeps its own case).
[[nodiscard]] QStringList restreindreMotsCles(const QStringList& motsCles, bool ascii, const QString& interdits);

// Keywords written into files: without rules the list comes back unchanged; otherwise each is
// restricted, those left empty are dropped (no fall-back) and so are repeats of a lower-case form.
[[nodiscard]] QStringList restreindreMotsClesAEcrire(
    const QStringList& motsCles, bool ascii, const QString& interdits, bool garderIdeogrammes);

// The keywords written into files: without control characters (a tab or line break becomes a
// space, a keyword left blank is dropped), restricted without ideographs (with the ASCII rule, Chinese
// keywords are dropped), then, under the upper-case rule, upper-cased with exact repeats dropped.
[[nodiscard]] QStringList motsClesAEcrire(const QStringList& motsCles, const ReglesDeTexte& regles);
