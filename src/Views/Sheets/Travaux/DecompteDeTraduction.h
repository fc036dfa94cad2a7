// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QList>

#include <memory>
#include <optional>

class Photo;

// The photos of a translation sorted for one target language: each falls in exactly one group.
// Computed over the records' observed getters with the plan the run itself makes. Main thread.
struct DecompteDeTraduction {
    QList<std::shared_ptr<Photo>> aTraduire; // in the order given
    qint64 deja = 0;                         // the target holds already what a source could give
    qint64 vides = 0;                        // no title, caption or keyword in any language
    qint64 inverses = 0;                     // text in the target language only
    qint64 nonServies = 0;                   // text only in languages the service does not translate

    // The groups of `photos` for `cible` with the served languages `servies`.
    [[nodiscard]] static DecompteDeTraduction de(
        const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage cible, const QList<MetadataLanguage>& servies);
};

// The target of the translation: the user's choice, else the proposal, else a proposal made now
// over all five languages, when served; otherwise a proposal made again among the served
// languages, with the default language replaced by anglais when it is not served.
[[nodiscard]] MetadataLanguage cibleEffective(std::optional<MetadataLanguage> cible,
    std::optional<MetadataLanguage> proposee, const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage parDefaut,
    LangueInterface interface, const QList<MetadataLanguage>& servies);

// Starting waits for the offer being read when the user picked no language and the proposal is
// not served yet.
[[nodiscard]] bool traductionEnAttenteDeLOffre(bool annonceEnLecture, std::optional<MetadataLanguage> cible,
    std::optional<MetadataLanguage> proposee, const QList<MetadataLanguage>& servies);
