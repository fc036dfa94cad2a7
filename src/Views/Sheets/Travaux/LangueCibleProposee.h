// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QList>

#include <memory>

class Photo;

// The metadata language of the same name as an interface language.
[[nodiscard]] MetadataLanguage langueDeLInterface(LangueInterface langue);

// The language to propose as the target of a translation of `photos`. Candidates: the interface's
// language, the default one `parDefaut`, then the five in declaration order, each once, kept when
// `langues` holds it and it is one of the first two or some photo has text in it. The source is
// the kept language with text in the most photos (then the most filled fields among title, caption
// and keywords, then the earliest in declaration order); the proposal is the other kept language
// with the fewest filled fields, then the fewest photos with text, then the earliest candidate.
// Without another candidate: francais for an English source, else anglais.
[[nodiscard]] MetadataLanguage langueCibleProposee(const QList<std::shared_ptr<Photo>>& photos,
    MetadataLanguage parDefaut, LangueInterface interface, const QList<MetadataLanguage>& langues);
