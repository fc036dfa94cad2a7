// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Preset.h"

// Describes the Preset record to the store once, on first use, with a factory that rebuilds a
// preset from stored values; both constructors hand such a description to ModelRecord.
const DescriptionDeType& Preset::entite()
{
    static const DescriptionDeType type{
        QStringLiteral("Preset"),
        {PICTAVO_PRESET_PROPRIETES(PV_DESCRIPTION_P, PV_DESCRIPTION_O)},
        +[](const DescriptionDeType& t, ValeursCompactes&& valeurs) -> std::shared_ptr<ModelRecord> {
            return fabriquerLeRecord<Preset>(t, std::move(valeurs));
        },
    };
    return type;
}

Preset::Preset() : ModelRecord(entite()) {}

Preset::Preset(const DescriptionDeType& type, ValeursCompactes&& valeurs) : ModelRecord(type, std::move(valeurs)) {}
