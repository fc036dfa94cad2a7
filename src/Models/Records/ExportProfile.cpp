// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/ExportProfile.h"

const DescriptionDeType& ExportProfile::entite()
{
    static const DescriptionDeType type{
        QStringLiteral("ExportProfile"),
        {PICTAVO_EXPORTPROFILE_PROPRIETES(PV_DESCRIPTION_P, PV_DESCRIPTION_O)},
        +[](const DescriptionDeType& t, ValeursCompactes&& valeurs) -> std::shared_ptr<ModelRecord> {
            return fabriquerLeRecord<ExportProfile>(t, std::move(valeurs));
        },
    };
    return type;
}

ExportProfile::ExportProfile() : ModelRecord(entite()) {}

ExportProfile::ExportProfile(const DescriptionDeType& type, ValeursCompactes&& valeurs)
    : ModelRecord(type, std::move(valeurs))
{
}
