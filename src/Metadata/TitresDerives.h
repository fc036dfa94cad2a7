// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct EditorialPayload;

// The titles the metadata writer derives from the record's captions (each cut at a word to 64
// characters, then restricted with the ASCII rule as asked, ideographs not kept); empty without a
// record.
[[nodiscard]] QSet<QString> titresDerives(const std::optional<EditorialPayload>& bloc, bool ascii);

// The title is one the application derived from a caption (of the record, or one of `legendes`)
// and must not be taken as a title of its own. An empty title is not derived.
[[nodiscard]] bool titreDerive(
    const QString& titre, const std::optional<EditorialPayload>& bloc, const QStringList& legendes);
