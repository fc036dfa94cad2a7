// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The characters of a text as a reader sees them, and the foldings that several text rules share.
// Every function is pure and may be called from any thread.

// The user-perceived characters (extended grapheme clusters) of a text, in order, as views into
// it: a letter followed by a combining accent is one character, and so is a flag or a family
// emoji. The text must outlive the views.
[[nodiscard]] QList<QStringView> caracteres(const QString& texte);
QList<QStringView> caracteres(QString&&) = delete;
// The number of user-perceived characters.
[[nodiscard]] qsizetype longueur(const QString& texte);
// The first code point of a character; 0 for an empty view.
[[nodiscard]] char32_t premierPoint(QStringView caractere);
// The first `nombre` user-perceived characters of a text; the whole text when it has no more.
[[nodiscard]] QString premiersCaracteres(const QString& texte, qsizetype nombre);
// The text without the code units of `aOter` at either end.
[[nodiscard]] QString sansLesBouts(const QString& texte, QStringView aOter);

// The ordinary code point of a full-width or half-width compatibility form ("Ａ" gives "A", the
// ideographic space a space, "ｶ" gives "カ"); none for any other code point.
[[nodiscard]] std::optional<char32_t> formeSansLargeur(char32_t point);
// The text with every full-width and half-width form replaced by its ordinary code point.
[[nodiscard]] QString sansLargeur(const QString& texte);

// The text without its diacritics: canonically decomposed, every non-spacing mark removed, then
// composed again ("Été" gives "Ete"; "ø", a letter of its own, stays).
[[nodiscard]] QString sansDiacritiques(const QString& texte);
