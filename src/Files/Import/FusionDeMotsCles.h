// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

enum class MetadataLanguage : std::uint8_t;
class Photo;

// The keyword list of one language of a photo: tagsEN, tagsFR, or the German, Spanish or Chinese
// sheet's keywords.
[[nodiscard]] QStringList motsClesDeLaLangue(const Photo& photo, MetadataLanguage langue);
void ecrireLesMotsClesDeLaLangue(Photo& photo, MetadataLanguage langue, const QStringList& motsCles);

// Merges keywords proposed for `langue` into the photo. The protected keywords (manualTags, then
// importedTags) already in that language's list come first, then the proposal restricted by the
// character rules; repeats (ignoring case) are dropped and the list is cut to `plafond`, never
// below the number of protected keywords kept. With `remplacer` and a proposal left non-empty,
// the proposal alone is written and the protected keywords that only this language held stop
// being protected. Runs where the photo's context lives; saves nothing.
void fusionnerMotsCles(Photo& photo, const QStringList& proposes, MetadataLanguage langue, bool remplacer,
    qsizetype plafond, bool ascii, const QString& interdits);
