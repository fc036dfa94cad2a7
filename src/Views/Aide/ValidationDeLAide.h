// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the support form asks before "Envoyer" is enabled; nothing else is tested before sending.
namespace ValidationDeLAide {

// The fewest user-perceived characters a message holds, once trimmed, to be sent.
inline constexpr qsizetype caracteresMinimaux = 10;

// A signed-in account answers to its own address, whatever was typed; otherwise the typed text,
// as typed (not trimmed), holds "@" but not first, and a ".".
[[nodiscard]] bool emailValide(bool connecte, const QString& email);
// The user-perceived characters (grapheme clusters) of a text.
[[nodiscard]] qsizetype caracteres(const QString& texte);
// Not while a send is under way; then only with a valid address and a message that holds at
// least caracteresMinimaux characters once trimmed of white space and line ends at both ends.
[[nodiscard]] bool peutEnvoyer(bool envoi, bool emailValide, const QString& message);

} // namespace ValidationDeLAide
