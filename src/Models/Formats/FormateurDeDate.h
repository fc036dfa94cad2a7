// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"

#include <QString>

#include <cstdint>
#include <memory>

class QDateTime;

// The styles of a date or a time, numbered as the cache keys write them.
enum class StyleDeDate : std::uint8_t { aucun = 0, court = 1, moyen = 2, long_ = 3, complet = 4 };

// Formats moments with one date style and one time style in the locale of one interface language
// and the system's time zone ("21 mars 2025, 11:00" for a medium date and a short time in French).
class FormateurDeDate {
public:
    FormateurDeDate(StyleDeDate date, StyleDeDate heure, LangueInterface langue);
    ~FormateurDeDate();
    FormateurDeDate(const FormateurDeDate&) = delete;
    FormateurDeDate& operator=(const FormateurDeDate&) = delete;

    // The text of a moment; empty for an invalid moment or when both styles are aucun.
    [[nodiscard]] QString texte(const QDateTime& moment) const;

    // "francais-2-1": the language's raw value, the date style's number, the time style's number.
    [[nodiscard]] const QString& cle() const { return cle_; }
    [[nodiscard]] LangueInterface langue() const { return langue_; }

private:
    struct Prive;
    std::unique_ptr<Prive> d;
    LangueInterface langue_;
    QString cle_;
};

// The shared formatter for these styles in the current interface language, created on first use
// and kept for the process (one per language and pair of styles). Both calls with the same styles
// and language give the same object; a language change gives another one.
const FormateurDeDate& formateurDeDate(StyleDeDate date, StyleDeDate heure);
