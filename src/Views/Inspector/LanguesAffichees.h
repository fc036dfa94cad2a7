// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class Photo;

// Which metadata languages the inspectors show, in which order, under which field titles, and the
// target language the translation sheet proposes. Pure functions; texts in the current interface
// language.

// The metadata language of the same language as the interface.
[[nodiscard]] MetadataLanguage langueDeLInterface(LangueInterface interface);

// The languages the inspector shows, in order: the interface's language first, then English, the
// default language and the others in declaration order, each once; a language is kept when it is
// the interface's, the default one, or in `remplies`.
[[nodiscard]] QList<MetadataLanguage> languesAffichees(
    LangueInterface interface, MetadataLanguage parDefaut, const QSet<MetadataLanguage>& remplies);

// "Titre (anglais)", "Légende (anglais)", "Mots-clés (anglais)", "Mots-clés communs (anglais)"...
// translated at each call.
[[nodiscard]] QString libelleTitre(MetadataLanguage langue);
[[nodiscard]] QString libelleLegende(MetadataLanguage langue);
[[nodiscard]] QString libelleMotsCles(MetadataLanguage langue);
[[nodiscard]] QString libelleMotsClesCommuns(MetadataLanguage langue);

// The target language to propose for translating `photos` among `offertes`: the filled language
// with the most photos (then the richest, then the earliest) is the source; the least filled other
// candidate is proposed; without one, francais for an English source, anglais otherwise.
[[nodiscard]] MetadataLanguage langueCibleProposee(const QList<std::shared_ptr<Photo>>& photos,
    MetadataLanguage parDefaut, LangueInterface interface, const QList<MetadataLanguage>& offertes);
