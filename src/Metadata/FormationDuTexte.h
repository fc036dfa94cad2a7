// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Texte/ReglesDeTexte.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct EditorialPayload;

// How the metadata writer forms the texts it writes from what the user typed. Lengths count
// user-perceived characters. Pure functions, called on the writer's thread.

// The limit of derived titles (couperAuMot) and of written titles (couperTexte).
inline constexpr qsizetype limiteDuTitreDerive = 64;
inline constexpr qsizetype limiteDuTitreEcrit = 256;

// A text as it is written: without control characters (tab and line breaks kept), restricted by
// the ASCII and forbidden-character rules (ideographs not kept), then upper-cased under the
// upper-case rule. May come out empty.
[[nodiscard]] QString preparerTexte(const QString& texte, const ReglesDeTexte& regles);

// A written title of at most `limite` characters: a longer text is cut to its first `limite`
// characters, then back to its last space when more than six tenths of the limit come before
// it, trimming " ,;:-–" at both ends; otherwise the whole prefix stays.
[[nodiscard]] QString couperTexte(const QString& texte, qsizetype limite);

// Every form that a title derived from the text may have taken when it was written: the text, the
// text restricted with ideographs, the text as preparerTexte gives it and the text upper-cased,
// each cut at a word for a derived title; then the cut text restricted with ideographs, prepared,
// and upper-cased. Empty for an empty text.
[[nodiscard]] QStringList formesDuTitre(const QString& texte, const ReglesDeTexte& regles);

// The texts the application itself wrote into a file under an earlier record: every form of each
// earlier caption as a derived title, the first 64 characters of each form of it, and, when the
// writer gives its keyword separator, each French form joined to each English form by that
// separator (" " around it; a blank separator leaves one space). Empty without a record; never
// holds the empty text.
[[nodiscard]] QSet<QString> textesDejaEcrits(const std::optional<EditorialPayload>& precedent,
    const ReglesDeTexte& regles, const std::optional<QString>& separateur);
