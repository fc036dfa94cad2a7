// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Photo;

// What the analysis sheet derives from its photos, its options and the account before a start.
// Plain functions over the records' observed getters: a caller tracking its reads is told when any
// of them changes. Main thread.
namespace ChoixDeLAnalyse {
using Photos = QList<std::shared_ptr<Photo>>;

// The languages the service writes: the announced list, else anglais and francais.
[[nodiscard]] QList<MetadataLanguage> languesServies(const std::optional<QList<MetadataLanguage>>& annoncees);

// The language of the analysis: the user's choice, else the settings' default, each falling back
// to anglais when it is not served (the choice itself is left alone).
[[nodiscard]] MetadataLanguage langueEffective(
    std::optional<MetadataLanguage> langue, MetadataLanguage parDefaut, const QList<MetadataLanguage>& servies);

// The photos to send and those left out because they are complete in `langue`, each in the order
// of `photos`. With `remplacer` every photo is sent.
struct Tri {
    Photos photosAAnalyser;
    Photos photosCompletes;
};
[[nodiscard]] Tri trier(const Photos& photos, MetadataLanguage langue, bool remplacer);
[[nodiscard]] Photos photosAAnalyser(const Photos& photos, MetadataLanguage langue, bool remplacer);
[[nodiscard]] Photos photosCompletes(const Photos& photos, MetadataLanguage langue, bool remplacer);

// The context the photos share: the one distinct `contextNote` (compared exactly), else empty;
// `multiples` when there are two distinct values or more.
struct Contexte {
    QString commun;
    bool multiples = false;
};
[[nodiscard]] Contexte contexteCommun(const Photos& photos);

// The photos that already have a place.
[[nodiscard]] qsizetype photosAvecLieu(const Photos& photos);

// Starting waits for the offer being read when the user picked no language and the default
// language is not served yet: a fresh offer may announce it.
[[nodiscard]] bool enAttenteDeLOffre(bool annonceEnLecture, std::optional<MetadataLanguage> langue,
    MetadataLanguage parDefaut, const QList<MetadataLanguage>& servies);

// The start is allowed: photos to analyse, a balance that covers them, no offer to wait for.
[[nodiscard]] bool peutDemarrer(qsizetype nombre, qint64 credits, bool enAttente);

// The context to store in the photos at the start: the typed text trimmed, but only when it
// differs from what the field showed (the shared context); none when the photos keep their own.
// Typing and erasing again over several contexts therefore keeps them, while clearing a shared
// context empties it.
[[nodiscard]] std::optional<QString> contexteAEnregistrer(
    const std::optional<QString>& contexte, const QString& commun);
} // namespace ChoixDeLAnalyse
