// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Image/CleIPTC.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class MetadonneesDImage;

// The IPTC properties of a file as readers of its metadata expect them: each IIM dataset as
// found, and each one the file lacks (or holds blank) taken from its XMP twin (the x-default
// entry of an alternative, else its first; every item of an array). An IIM value that is its XMP
// twin cut to the dataset's length limit gives way to the whole XMP text; any other IIM value
// wins over the XMP. None when neither gives anything.
[[nodiscard]] std::optional<QMap<CleIPTC, QStringList>> dictionnaireIPTC(
    const std::optional<QMap<CleIPTC, QStringList>>& iim, const MetadonneesDImage* xmp);

// The text cut to at most `octets` bytes of UTF-8, between two characters as the reader sees them
// (a letter and its accents stay together); the text itself when it fits.
[[nodiscard]] QString couperEnOctets(const QString& texte, qsizetype octets);
