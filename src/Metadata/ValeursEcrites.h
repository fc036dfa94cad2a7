// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Photo;
struct EditorialPayload;

// The small decisions the metadata writer takes on the values it writes. Pure functions.

// The usage terms: "Editorial use only.", "Model released.", "Property released." for the flags
// that are set, then the restrictions trimmed, joined with one space.
[[nodiscard]] QString conditionsDUtilisation(const Photo& photo);
// The same text as it was written under an earlier record.
[[nodiscard]] QString conditionsDUtilisation(const EditorialPayload& payload);

// Whether the photo's date must be written over the file's: not when the file holds a date less
// than a second from it, nor when, the file holding another date, one of the EXIF dates is less
// than a second from it.
[[nodiscard]] bool dateAEcrire(
    const QDateTime& datePhoto, const std::optional<QDateTime>& existante, const QList<QDateTime>& datesExif);

// A PLUS release status that grants a release (a model or property release, unlimited or limited).
[[nodiscard]] bool statutPlusAccorde(const QString& statut);

// A moment as the IIM date ("yyyyMMdd") and as the XMP date ("yyyy-MM-dd'T'HH:mm:ss"), in the
// local time zone with ASCII digits and the Gregorian calendar.
[[nodiscard]] QString texteDateIIM(const QDateTime& moment);
[[nodiscard]] QString texteDateXMP(const QDateTime& moment);
