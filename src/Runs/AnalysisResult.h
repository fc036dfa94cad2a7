// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Models/Vocabulaires/PeopleCount.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// What the service said of one photo, read from the `fields` object of its answer: the sheet of
// the run's language, two media-topic categories, the people count, two flags and a suggested
// place. Applied to the photo by the run.
struct AnalysisResult {
    QMap<MetadataLanguage, FicheDeLangue> fiches; // the run's language only
    QString region;
    QString country;
    QString countryCode;       // two upper-case letters, or empty
    QString primaryCategory;   // a first-level topic code, a category line, or empty
    QString secondaryCategory; // a second-level topic code, a category line, or empty
    PeopleCount peopleCount = PeopleCount::aucune;
    bool visageIdentifiable = false;
    bool plaqueIdentifiable = false;
    QString suggestedLocation;

    friend bool operator==(const AnalysisResult&, const AnalysisResult&) = default;

    // Reads the answer for `langue`, with `categories` the run's category lines. Never fails: a
    // missing key or a value of another type reads as empty, false or the default. Texts are
    // trimmed; places written in a script other than Latin are dropped.
    [[nodiscard]] static AnalysisResult lire(
        const QJsonObject& fields, MetadataLanguage langue, const QStringList& categories);
};

// The keywords as kept: each trimmed of white space, then of "#,;." at both ends; empty ones,
// ones longer than 60 characters and later repeats (ignoring case) dropped; order and case kept.
[[nodiscard]] QStringList nettoyerMotsCles(const QStringList& motsCles);

// True when the text holds an alphabetic character beyond U+036F that belongs to none of the
// later Latin blocks (Extended Additional, Extended-C, -D and -E): Greek, Cyrillic, Arabic,
// Han... Accented Latin letters pass.
[[nodiscard]] bool contientDesLettresNonLatines(const QString& texte);
