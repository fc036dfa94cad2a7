// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/IconesDePanneau.h"

#include <QFileInfo>

QString IconesDePanneau::type(const QFileInfo& info) const
{
    // The status read when the folder was listed: a regular file (a link to one included).
    if (!info.isFile() || info.isRoot())
        return QFileIconProvider::type(info);
    const QList<QMimeType> parLeNom = types.mimeTypesForFileName(info.fileName());
    // No kind or several for the name: Qt's provider reads the file's content to choose.
    if (parLeNom.size() != 1)
        return QFileIconProvider::type(info);
    const QMimeType& genre = parLeNom.front();
    auto trouvee = descriptions.constFind(genre.name());
    if (trouvee == descriptions.cend()) {
        const QString description = genre.comment();
        trouvee = descriptions.insert(genre.name(), description.isEmpty() ? genre.name() : description);
    }
    return *trouvee;
}
