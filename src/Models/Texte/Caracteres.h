// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The characters of a text as a reader sees them (the foldings are in ComparaisonDeTextes.h).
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
// The text without spaces, tabs and the other space separators at either end; line breaks stay.
[[nodiscard]] QString sansEspacesAuxBouts(const QString& texte);
// The text without the code units of `aOter` at either end.
[[nodiscard]] QString sansLesBouts(const QString& texte, QStringView aOter);

// Whether a field keeps tabs and line breaks.
enum class Lignes : bool { une, plusieurs };
// The text without the characters that no field holds and that XML forbids or readers stop at:
// the C0 controls (NUL and ESC among them), DEL and the non-characters U+FFFE and U+FFFF, and any
// lone half of a surrogate pair. Tab, line feed and carriage return stay in a field of several
// lines; in a one-line field each becomes a space, so that the words they parted stay apart.
[[nodiscard]] QString sansCaracteresDeControle(const QString& texte, Lignes lignes);
// Whether sansCaracteresDeControle would change the text.
[[nodiscard]] bool contientDesCaracteresDeControle(const QString& texte, Lignes lignes);
