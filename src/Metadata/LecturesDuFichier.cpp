// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/LecturesDuFichier.h"

#include "platform/Image/BaliseXMP.h"
#include "platform/Image/ProprietesDImage.h"

#include <QLocale>
#include <QTimeZone>

#include <array>

using namespace Qt::StringLiterals;

namespace LecturesDuFichier {

// Reads dates and language entries out of XMP and EXIF values, giving nothing for a value that
// does not fit. The three functions are independent and share no state. Dates come out as local
// times whether or not the text carried a zone.
std::optional<QDateTime> parseXMPDate(const QString& texte)
{
    const QString date = texte.trimmed();
    if (date.isEmpty())
        return std::nullopt;
    // With a zone: ISO forms with an offset or "Z".
    static const std::array avecZone{Qt::ISODateWithMs, Qt::ISODate};
    // The dashes of "2024-05-01" stand at 4 and 7, so a sign after index 9 belongs to an offset,
    // like the one at 16 in "2024-05-01T10:00-05:00".
    if (date.endsWith(u'Z') || date.lastIndexOf(u'+') > 9 || date.lastIndexOf(u'-') > 9) {
        for (const Qt::DateFormat format : avecZone) {
            QDateTime moment = QDateTime::fromString(date, format);
            if (moment.isValid())
                return moment.toLocalTime();
        }
    }
    // A format must match the whole text, and missing parts take their first value: "2024-05"
    // becomes 1 May 2024 at midnight.
    static const std::array formats{u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s, u"yyyy-MM-dd'T'HH:mm:ss"_s,
        u"yyyy-MM-dd'T'HH:mm"_s, u"yyyy-MM-dd"_s, u"yyyy-MM"_s, u"yyyy"_s};
    const QLocale posix = QLocale::c();
    for (const QString& format : formats) {
        QDateTime moment = posix.toDateTime(date, format);
        if (moment.isValid())
            return moment;
    }
    return std::nullopt;
}

QList<QDateTime> exifDates(const ProprietesDImage* proprietes)
{
    QList<QDateTime> dates;
    if (proprietes == nullptr || !proprietes->exif)
        return dates;
    // A missing or invalid date is skipped, so a date's position in the list does not tell which
    // tag it came from.
    for (const auto& texte : {proprietes->exif->dateTimeOriginal, proprietes->exif->dateTimeDigitized}) {
        if (!texte)
            continue;
        const QDateTime moment = QLocale::c().toDateTime(texte->trimmed(), u"yyyy:MM:dd HH:mm:ss"_s);
        if (moment.isValid())
            dates.append(moment);
    }
    return dates;
}

std::optional<XMPSidecar::Traduction> traductionDeLaBalise(const BaliseXMP& balise)
{
    if (balise.type != BaliseXMP::Type::texte || balise.langue.isEmpty()
        || balise.langue.compare(u"x-default"_s, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return XMPSidecar::Traduction{balise.langue, balise.texte};
}

} // namespace LecturesDuFichier
