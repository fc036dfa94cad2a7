// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QJsonValue;
enum class LangueInterface : std::uint8_t;

// A language in which a photo has a title, a caption and keywords. The declaration order is the
// order of every list of metadata languages.
enum class MetadataLanguage : std::uint8_t { anglais, francais, allemand, espagnol, chinois };

template <>
struct Vocabulaire<MetadataLanguage> {
    static constexpr std::array cas{MetadataLanguage::anglais, MetadataLanguage::francais, MetadataLanguage::allemand,
        MetadataLanguage::espagnol, MetadataLanguage::chinois};
};

// The languages whose sheets live together in Photo.autresLangues, under their code.
inline constexpr std::array languesSupplementaires{
    MetadataLanguage::allemand, MetadataLanguage::espagnol, MetadataLanguage::chinois};

// "anglais", "francais", "allemand", "espagnol", "chinois" (the stored form).
[[nodiscard]] QString rawValue(MetadataLanguage langue);
// "en", "fr", "de", "es", "zh".
[[nodiscard]] QString code(MetadataLanguage langue);
// "Anglais"... translated into the current interface language at each call.
[[nodiscard]] QString libelle(MetadataLanguage langue);
// "en anglais"... translated into the current interface language at each call.
[[nodiscard]] QString libelleEnLangue(MetadataLanguage langue);

// The language of a bare two-letter code, compared exactly: "en" gives anglais; "EN", "zh-Hans"
// and "" give none. Tags with subtags go through depuisCode().
[[nodiscard]] std::optional<MetadataLanguage> metadataLanguageDuCode(QStringView code);

// The four other languages, in declaration order.
[[nodiscard]] QList<MetadataLanguage> autres(MetadataLanguage langue);

// The language itself when `offertes` holds it, else anglais.
[[nodiscard]] MetadataLanguage siDisponible(MetadataLanguage langue, const QList<MetadataLanguage>& offertes);

// The languages the remote service offers, from the "metadataLanguages" entry of its configuration
// (an undefined QJsonValue when the entry is absent): anglais and francais always, then allemand,
// espagnol and chinois when the array holds their code as a string.
[[nodiscard]] QList<MetadataLanguage> disponibles(const QJsonValue& metadataLanguages);

// The default metadata language from the stored setting. No stored value gives none; the older
// value "lesDeux" gives anglais under an English interface and francais otherwise (an absent
// interface language counts as French); any other text is read as a raw value.
[[nodiscard]] std::optional<MetadataLanguage> depuisReglage(
    const std::optional<QString>& valeurStockee, std::optional<LangueInterface> langueInterface);

// A language recognised in an XMP language tag; `exact` when the tag names that language with no
// further qualification.
struct LangueDuCode {
    MetadataLanguage langue;
    bool exact;
    friend bool operator==(const LangueDuCode&, const LangueDuCode&) = default;
};

// The metadata language of a language tag ("en-GB", " EN ", "zh-Hans"...). Traditional Chinese
// tags give none: chinois is simplified Chinese.
[[nodiscard]] std::optional<LangueDuCode> depuisCode(const QString& tag);
