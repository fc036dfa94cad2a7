// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class AppSettings;
class Photo;
enum class MetadataLanguage : std::uint8_t;

// What the service is told about one photo to analyse: five writing instructions, then twelve
// facts of the photo. The analysis run fills it.
struct AnalysisContext {
    QString language; // "en", "fr", "de", "es" or "zh"
    qint64 captionMaxChars = 0;
    qint64 targetTagCount = 0;
    QString extraInstructions;
    QStringList categories;
    QString dateText;
    QString location;
    QString city;
    QString department; // always empty
    QString region;
    QString country;
    QString countryCode;
    QString contextNote;
    bool lieuARevoir = false;
    QString imposedCategory;
    QStringList existingTags;
    QString orientation; // "Paysage", "Portrait", "Panoramique" or "Carré"

    // The context of a photo for a run in `langue`: the settings' instructions, the category lines,
    // the photo's date, place, note and orientation and, unless `remplacer`, the category and the
    // keywords to keep. Reads the photo: main thread. Built by the analysis run.
    [[nodiscard]] static AnalysisContext pour(
        const Photo& photo, const AppSettings& reglages, MetadataLanguage langue, bool remplacer);
    // Whether the service is asked to check the place: replacing, a place but no coordinates, and
    // a context note that is not blank.
    [[nodiscard]] static bool lieuARevoirPour(const Photo& photo, bool remplacer);

    // The instructions, "taxonomy": "mediatopic" and the "photo" object; every key is present.
    [[nodiscard]] QJsonObject versJSON() const;

    friend bool operator==(const AnalysisContext&, const AnalysisContext&) = default;
};
