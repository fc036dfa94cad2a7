// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"

const DescriptionDeType& Photo::entite()
{
    static const DescriptionDeType type{
        QStringLiteral("Photo"),
        {PICTAVO_PHOTO_PROPRIETES(PV_DESCRIPTION_P, PV_DESCRIPTION_O)},
        +[](const DescriptionDeType& t, QList<QVariant>&& valeurs) -> std::shared_ptr<ModelRecord> {
            return std::make_shared<Photo>(t, std::move(valeurs));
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

Photo::Photo(const DescriptionDeType& type, QList<QVariant>&& valeurs) : ModelRecord(type, std::move(valeurs)) {}
