// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Metadata/XMPSidecar.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct BaliseXMP;
struct ProprietesDImage;

// The few readings of a file's values that the metadata writer shares with the import.
namespace LecturesDuFichier {

// An XMP date in one of its forms, from "yyyy" to "yyyy-MM-ddTHH:mm:ss.SSS+hh:mm"; a text without
// a zone is a local time. None for any other text.
[[nodiscard]] std::optional<QDateTime> parseXMPDate(const QString& texte);
// The EXIF DateTimeOriginal then DateTimeDigitized that parse, as local times.
[[nodiscard]] QList<QDateTime> exifDates(const ProprietesDImage* proprietes);
// One entry of a language alternative as a Traduction; none for x-default (any case), for an
// entry without language or for a value that is not a text.
[[nodiscard]] std::optional<XMPSidecar::Traduction> traductionDeLaBalise(const BaliseXMP& balise);

} // namespace LecturesDuFichier
