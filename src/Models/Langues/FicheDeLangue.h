// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonValue;

// The title, caption and keywords of a photo in one language.
//
// English and French live in properties of their own in the photo record; German, Spanish and
// Chinese share Photo.autresLangues, whose bytes are read and written only through the functions
// below. Those bytes are either empty (no shared sheet) or a JSON object keyed by language code
// ("de", "es", "zh"), each holding "legende", "motsCles" and "titre" when not empty. Members this
// code does not know, at either level, survive every write. Written bytes are compact, with the
// members of every object sorted by name, "/" unescaped and non-ASCII text as plain UTF-8.
struct FicheDeLangue {
    QString titre;
    QString legende;
    QStringList motsCles;

    // No title, no caption and no keyword (a list holding one empty keyword is not empty).
    [[nodiscard]] bool estVide() const { return titre.isEmpty() && legende.isEmpty() && motsCles.isEmpty(); }
    friend bool operator==(const FicheDeLangue&, const FicheDeLangue&) = default;

    // A sheet from a decoded JSON value: the string members "titre" and "legende" and the string
    // elements of the array "motsCles"; members of another type read as empty, and anything but an
    // object (an undefined value included) gives the empty sheet.
    [[nodiscard]] static FicheDeLangue depuisDictionnaire(const QJsonValue& valeur);

    // The sheet of allemand, espagnol or chinois as stored in `autresLangues`, possibly empty.
    // Bytes that are not a JSON object read as holding no sheet. Anglais and francais give the
    // empty sheet: they are not stored here.
    [[nodiscard]] static FicheDeLangue lireDansAutresLangues(const QByteArray& autresLangues, MetadataLanguage langue);

    // The German, Spanish and Chinese sheets of `autresLangues` that are not empty.
    [[nodiscard]] static QMap<MetadataLanguage, FicheDeLangue> decoderAutresLangues(const QByteArray& autresLangues);

    // `autresLangues` with the sheet of `langue` (allemand, espagnol or chinois) replaced by
    // `fiche`; the empty sheet removes the language. Languages left with an empty sheet and no
    // foreign member are tidied away. When nothing remains the result is zero bytes, never "{}".
    // Bytes that are not a JSON object are replaced by a fresh object. Anglais and francais leave
    // the bytes as they are.
    [[nodiscard]] static QByteArray fusionnerDansAutresLangues(
        const FicheDeLangue& fiche, MetadataLanguage langue, const QByteArray& autresLangues);

    // What writing `fiche` for `langue` (allemand, espagnol or chinois) does to the stored bytes:
    // the new bytes to store, or none when the stored bytes must stay as they are (an empty sheet
    // written where nothing is stored, or a result identical byte for byte).
    [[nodiscard]] static std::optional<QByteArray> ecritureDansAutresLangues(
        const FicheDeLangue& fiche, MetadataLanguage langue, const QByteArray& autresLangues);
};
