// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"

#include <QString>
#include <QStringList>

// The photo properties of one metadata language's title, caption and keywords: English and French
// have their own, German, Spanish and Chinese are fields of their sheet in autresLangues, read and
// written through the photo's per-language accessors like plain properties.
struct ProprietesDeLangue {
    QString (Photo::*titre)() const;
    void (Photo::*setTitre)(const QString&);
    QString (Photo::*legende)() const;
    void (Photo::*setLegende)(const QString&);
    QStringList (Photo::*motsCles)() const;
    void (Photo::*setMotsCles)(const QStringList&);

    [[nodiscard]] static const ProprietesDeLangue& de(MetadataLanguage langue);
};
