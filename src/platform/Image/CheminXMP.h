// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// A path to an XMP value as the metadata writer writes it: a prefixed property name followed by
// steps, each an item index in brackets counted from 0 ("dc:subject[0]"), a prefixed field name
// after a dot ("Iptc4xmpCore:CreatorContactInfo.Iptc4xmpCore:CiEmailWork"), or, last only, a
// language code in brackets that picks an entry of a language alternative ("dc:title[x-default]").
struct CheminXMP {
    struct Etape {
        enum class Genre : std::uint8_t { index, champ, langue };
        Genre genre = Genre::champ;
        qint64 index = 0;
        QString prefixe; // champ
        QString nom;     // champ; the language code for langue
        bool operator==(const Etape&) const = default;
    };

    QString prefixe;
    QString nom;
    QList<Etape> etapes;

    bool operator==(const CheminXMP&) const = default;

    // None when the text breaks the grammar above.
    [[nodiscard]] static std::optional<CheminXMP> lire(QStringView texte);

    [[nodiscard]] bool choisitUneLangue() const
    {
        return !etapes.isEmpty() && etapes.last().genre == Etape::Genre::langue;
    }
};
