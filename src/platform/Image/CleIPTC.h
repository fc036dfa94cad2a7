// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The IPTC properties that the metadata writer and the file reader name, each an IPTC-IIM dataset
// of record 2 paired with the XMP property that carries the same value.
enum class CleIPTC : std::uint8_t {
    objectName,                    // 2:05   dc:title (x-default)
    category,                      // 2:15   photoshop:Category
    keywords,                      // 2:25   dc:subject (bag)
    specialInstructions,           // 2:40   photoshop:Instructions
    dateCreated,                   // 2:55   photoshop:DateCreated; the IIM value is "yyyyMMdd"
    byline,                        // 2:80   dc:creator (sequence)
    bylineTitle,                   // 2:85   photoshop:AuthorsPosition
    city,                          // 2:90   photoshop:City
    subLocation,                   // 2:92   Iptc4xmpCore:Location
    provinceState,                 // 2:95   photoshop:State
    countryPrimaryLocationCode,    // 2:100  Iptc4xmpCore:CountryCode
    countryPrimaryLocationName,    // 2:101  photoshop:Country
    originalTransmissionReference, // 2:103  photoshop:TransmissionReference
    headline,                      // 2:105  photoshop:Headline
    credit,                        // 2:110  photoshop:Credit
    source,                        // 2:115  photoshop:Source
    copyrightNotice,               // 2:116  dc:rights (x-default)
    captionAbstract,               // 2:120  dc:description (x-default)
    writerEditor,                  // 2:122  photoshop:CaptionWriter
    rightsUsageTerms,              // no dataset: xmpRights:UsageTerms (x-default) only
};

struct DescriptionIPTC {
    enum class Forme : std::uint8_t { texte, alternative, sac, sequence, date };

    CleIPTC cle;
    std::optional<std::uint16_t> dataset; // record 2
    QString cheminXMP;                    // prefixed name of the paired XMP property
    Forme forme;
    std::optional<qsizetype> octetsMax; // the dataset's length limit, in bytes
};

// The description of every key, in the order of the enumeration.
[[nodiscard]] const DescriptionIPTC& descriptionIPTC(CleIPTC cle);
[[nodiscard]] std::optional<CleIPTC> cleIPTCDuDataset(std::uint16_t dataset);
