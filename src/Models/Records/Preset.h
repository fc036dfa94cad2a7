// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/ProprietesDesRecords.h"

// One property list drives the whole record: expanded with different macros, it yields the keys,
// the accessors and, in entite(), the store description. Adding, removing or moving a line
// therefore changes all three together. The defaults are expressions evaluated inside a function,
// so each evaluation gives a fresh identifier or the current UTC time rather than a value fixed at
// start-up.
#define PICTAVO_PRESET_PROPRIETES(P, O)                                               \
    P(identifier, setIdentifier, QUuid, uuid, ValeursNeuves::uuid())                  \
    P(name, setName, QString, texte, QString())                                       \
    P(lieuPrecis, setLieuPrecis, QString, texte, QString())                           \
    P(city, setCity, QString, texte, QString())                                       \
    P(region, setRegion, QString, texte, QString())                                   \
    P(country, setCountry, QString, texte, QString())                                 \
    P(contextNote, setContextNote, QString, texte, QString())                         \
    P(primaryCategory, setPrimaryCategory, QString, texte, QString())                 \
    P(secondaryCategory, setSecondaryCategory, QString, texte, QString())             \
    P(extraTags, setExtraTags, QStringList, listeDeTextes, QStringList())             \
    P(licenseTypeRaw, setLicenseTypeRaw, QString, texte, QStringLiteral("rf"))        \
    P(pseudonym, setPseudonym, QString, texte, QString())                             \
    P(modelRelease, setModelRelease, bool, booleen, false)                            \
    P(propertyRelease, setPropertyRelease, bool, booleen, false)                      \
    P(editorialOnly, setEditorialOnly, bool, booleen, false)                          \
    P(restrictions, setRestrictions, QString, texte, QString())                       \
    P(lockedFieldsRaw, setLockedFieldsRaw, QStringList, listeDeTextes, QStringList()) \
    P(createdAt, setCreatedAt, QDateTime, date, ValeursNeuves::maintenant())          \
    O(lastUsedAt, setLastUsedAt, QDateTime, date, false)                              \
    P(useCount, setUseCount, qint64, entier, 0)

// A stored set of place, category, keyword, licence and rights values. Nothing applies presets;
// the rows a library holds are kept as they are.
class Preset final : public ModelRecord {
public:
    // Keys follow the list order from identifier at 0, and the closing `nombre` equals the number
    // of properties, 20 here. The accessors use these keys as indexes, so the description must
    // keep the same order.
    enum class Cle : int { PICTAVO_PRESET_PROPRIETES(PV_CLE_P, PV_CLE_O) nombre };

    Preset();
    // Used by the factory in entite(); the values are moved in.
    Preset(const DescriptionDeType& type, ValeursCompactes&& valeurs);
    static const DescriptionDeType& entite();

    // Only lastUsedAt is declared with O, so it alone reads as an optional.
    PICTAVO_PRESET_PROPRIETES(PV_ACCESSEURS_P, PV_ACCESSEURS_O)
};
