// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Texte/ReglesDeTexte.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QMap>
#include <QString>
#include <QStringList>

struct JeuDeChamps;

// The single-language properties of a file take their text from the first language, in the field
// set's order (its own language, then the others), that gives one once prepared. Pure functions.

using FichesParLangue = QMap<MetadataLanguage, FicheDeLangue>;

// The keywords of one language's sheet; none when there is no sheet.
[[nodiscard]] QStringList motsClesDe(MetadataLanguage langue, const FichesParLangue& fiches);

// The written title: the first language whose own title, or else its caption cut at a word
// (64 characters), is not blank once prepared; cut for a written title (256). Empty when no
// language gives one.
[[nodiscard]] QString texteDuTitre(const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles);

// The title was chosen by someone rather than derived from a caption: an English or French title
// is set, or the language that gives the written title is German, Spanish or Chinese and has a
// title of its own.
[[nodiscard]] bool titreChoisi(const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles);

// The x-default description: the first caption that is not blank once prepared, as prepared.
[[nodiscard]] QString descriptionChoisie(
    const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles);

// The written keywords: the first language whose keywords, as written, hold one that is not blank.
[[nodiscard]] QStringList motsClesChoisis(
    const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles);
