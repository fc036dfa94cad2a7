// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"

#include <QStringList>

#include <memory>

// The file names of photos, in their order.
inline QStringList nomsDesPhotos(const QList<std::shared_ptr<Photo>>& photos)
{
    QStringList noms;
    for (const auto& photo : photos)
        noms.push_back(photo->fileName());
    return noms;
}
