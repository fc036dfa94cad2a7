// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"

const DescriptionDeType& Photo::entite()
{
    static const DescriptionDeType type{
        QStringLiteral("Photo"),
        // Looked up by identifier, file, status and import batch, and the library's first photos by
        // import date (the newest rows, found without sorting the table); the large, rarely read values
        // (file bookmark, thumbnail, the other languages' sheets, contact and rights) are read
        // at the first access.
        avecDrapeau(
            avecDrapeau({PICTAVO_PHOTO_PROPRIETES(PV_DESCRIPTION_P, PV_DESCRIPTION_O)}, &DescriptionDePropriete::indexe,
                {"identifier", "filePath", "statusRaw", "importBatchName", "importedAt"}),
            &DescriptionDePropriete::differe,
            {"bookmark", "thumbnailData", "autresLangues", "copyright", "urlDroits", "contactEmail", "contactSite",
                "contactTelephone"}),
        +[](const DescriptionDeType& t, ValeursCompactes&& valeurs) -> std::shared_ptr<ModelRecord> {
            return fabriquerLeRecord<Photo>(t, std::move(valeurs));
        },
    };
    return type;
}

Photo::Photo(const QString& fileName, const QString& filePath, const QString& fileExtension) : ModelRecord(entite())
{
    // The defaults are laid down silently; these writes are observed.
    setIdentifier(QUuid::createUuid());
    setFileName(fileName);
    setFilePath(filePath);
    setFileExtension(fileExtension);
    setImportedAt(QDateTime::currentDateTimeUtc());
}

Photo::Photo(const DescriptionDeType& type, ValeursCompactes&& valeurs) : ModelRecord(type, std::move(valeurs)) {}
