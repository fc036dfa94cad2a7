// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/ProprietesDesRecords.h"

#define PICTAVO_EXPORTPROFILE_PROPRIETES(P, O)                                 \
    P(identifier, setIdentifier, QUuid, uuid, ValeursNeuves::uuid())           \
    P(name, setName, QString, texte, QString())                                \
    P(summary, setSummary, QString, texte, QString())                          \
    P(isBuiltIn, setIsBuiltIn, bool, booleen, false)                           \
    P(columnsData, setColumnsData, QByteArray, donnees, QByteArray())          \
    P(separatorRaw, setSeparatorRaw, QString, texte, QStringLiteral(","))      \
    P(tagSeparator, setTagSeparator, QString, texte, QStringLiteral("; "))     \
    P(dateFormat, setDateFormat, QString, texte, QStringLiteral("yyyy-MM-dd")) \
    P(includesBOM, setIncludesBOM, bool, booleen, true)                        \
    P(booleanTrue, setBooleanTrue, QString, texte, QStringLiteral("Yes"))      \
    P(booleanFalse, setBooleanFalse, QString, texte, QStringLiteral("No"))     \
    P(order, setOrder, qint64, entier, 0)

// The stored settings of a delimited text export. Nothing uses them; the rows a library holds
// are kept as they are.
class ExportProfile final : public ModelRecord {
public:
    enum class Cle : int { PICTAVO_EXPORTPROFILE_PROPRIETES(PV_CLE_P, PV_CLE_O) nombre };

    ExportProfile();
    ExportProfile(const DescriptionDeType& type, ValeursCompactes&& valeurs);
    static const DescriptionDeType& entite();

    PICTAVO_EXPORTPROFILE_PROPRIETES(PV_ACCESSEURS_P, PV_ACCESSEURS_O)
};
