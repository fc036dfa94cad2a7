// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The stand-in's writer: describes a photo, or translates texts, without a model. The answer
// depends only on the request: the image's bytes choose one of a few scenes, written in each of
// the service's languages, so a test can tell what it will get and a client gets well-formed
// fields in the language it asked for.
namespace Redacteur {

// The languages the service writes: "en", "fr", "de", "es", "zh".
[[nodiscard]] const QStringList& langues();

// The "fields" of an analysis: "title", "caption" (at most `longueurMaxDeLegende` characters,
// cut at a word), "tags" (at most `nombreDeMotsCles`), "category" and "category2" (media-topic
// codes), "people", "identifiable_faces", "readable_plates", "place", "region", "country",
// "country_code". `langue` is one of `langues()`.
[[nodiscard]] QJsonObject analyse(
    const QByteArray& image, const QString& langue, qint64 longueurMaxDeLegende, qint64 nombreDeMotsCles);

// The "fields" of a translation: "title", "caption" and "keywords", each only when given. A text
// the writer knows in `de` comes back as written in `vers`; any other text is marked with the
// target language, "[en] texte".
[[nodiscard]] QJsonObject traduction(const QString& de, const QString& vers, const std::optional<QString>& titre,
    const std::optional<QString>& legende, const std::optional<QStringList>& motsCles);

} // namespace Redacteur
