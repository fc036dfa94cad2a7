// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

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

    // The instructions, "taxonomy": "mediatopic" and the "photo" object; every key is present.
    [[nodiscard]] QJsonObject versJSON() const;

    friend bool operator==(const AnalysisContext&, const AnalysisContext&) = default;
};
