// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/ImageFileService.h"

#include "platform/Image/ProprietesDImage.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ImageFileService {

namespace {

// Upper case, words split at white space and joined by single spaces.
QString forme(const QString& texte)
{
    return texte.toUpper().simplified();
}

// Optional groups that took no part in the match get the default: for "2021" parseXMPDate asks for
// month 1, day 1 and 00:00:00.000.
int nombre(const QRegularExpressionMatch& m, int groupe, int parDefaut)
{
    return m.hasCaptured(groupe) ? m.captured(groupe).toInt() : parDefaut;
}

} // namespace

bool estBlanc(const QString& texte)
{
    return texte.trimmed().isEmpty();
}

const QSet<QString>& cameraPlaceholders()
{
    // Entries must be in the shape that forme produces, in upper case with single spaces, or the
    // lookup in isCameraPlaceholder would never match them.
    static const QSet<QString> textes{u"OLYMPUS DIGITAL CAMERA"_s, u"OM SYSTEM DIGITAL CAMERA"_s, u"SONY DSC"_s,
        u"DIGITAL CAMERA"_s, u"KONICA MINOLTA DIGITAL CAMERA"_s, u"MINOLTA DIGITAL CAMERA"_s, u"SAMSUNG"_s,
        u"SAMSUNG DIGITAL CAMERA"_s, u"KODAK DIGITAL STILL CAMERA"_s, u"SANYO DIGITAL CAMERA"_s, u"EXIF_JPEG_PICTURE"_s,
        u"DEFAULT"_s};
    return textes;
}

// All three texts go through forme first, so case and spacing do not matter: the caption " acme
// z1" matches make "Acme" and model "Z1". The make alone, the model alone, or the two joined count
// as placeholders; an empty caption does not.
bool isCameraPlaceholder(const QString& caption, const QString& make, const QString& model)
{
    const QString c = forme(caption);
    const QString k = forme(make);
    const QString m = forme(model);
    if (c.isEmpty())
        return false;
    if (cameraPlaceholders().contains(c) || (!k.isEmpty() && c == k))
        return true;
    if (m.isEmpty())
        return false;
    if (c == m)
        return true;
    return !k.isEmpty() && c == k + u' ' + m;
}

std::optional<QDateTime> parseXMPDate(const QString& texte)
{
    // The nine forms: a year, a month, a day, then a time to the minute, the second or the
    // millisecond, each with or without a zone (Z or an offset).
    static const QRegularExpression forme(
        uR"(^(\d{4})(?:-(\d{2})(?:-(\d{2})(?:T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{3}))?)?(Z|[+-]\d{2}:\d{2})?)?)?)?$)"_s);
    const QRegularExpressionMatch m = forme.match(texte.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate jour(m.captured(1).toInt(), nombre(m, 2, 1), nombre(m, 3, 1));
    const QTime heure(nombre(m, 4, 0), nombre(m, 5, 0), nombre(m, 6, 0), nombre(m, 7, 0));
    // The pattern checks digits only; this refuses impossible values such as 2023-02-30 or 25:00.
    if (!jour.isValid() || !heure.isValid())
        return std::nullopt;
    // Without a zone the date is in local time.
    if (!m.hasCaptured(8))
        return QDateTime(jour, heure);
    const QString zone = m.captured(8);
    int decalage = 0;
    if (zone != u"Z"_s) {
        // The zone has the shape "+05:30": hours start at index 1 and minutes at index 4, past the
        // sign and the colon.
        const int heures = zone.mid(1, 2).toInt();
        const int minutes = zone.mid(4, 2).toInt();
        if (heures > 23 || minutes > 59)
            return std::nullopt;
        // The sign applies to hours and minutes together: "-05:30" gives -(18000 + 1800) = -19800
        // seconds.
        decalage = (heures * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
    }
    return QDateTime(jour, heure, Qt::OffsetFromUTC, decalage);
}

// The text is matched untrimmed and read as local time. An unset "0000:00:00 00:00:00" fits the
// pattern but is refused, because month 0 is not valid.
std::optional<QDateTime> parseEXIFDate(const QString& texte)
{
    static const QRegularExpression forme(uR"(^(\d{4}):(\d{2}):(\d{2}) (\d{2}):(\d{2}):(\d{2})$)"_s);
    const QRegularExpressionMatch m = forme.match(texte);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate jour(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime heure(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!jour.isValid() || !heure.isValid())
        return std::nullopt;
    return QDateTime(jour, heure);
}

// Gives zero to two dates, the original before the digitised. Each is parsed on its own, so unlike
// in lireExif a digitised date still counts when the original does not parse. A null pointer gives
// an empty list.
QList<QDateTime> exifDates(const ProprietesDImage* proprietes)
{
    QList<QDateTime> dates;
    if (!proprietes || !proprietes->exif)
        return dates;
    for (const auto& texte : {proprietes->exif->dateTimeOriginal, proprietes->exif->dateTimeDigitized}) {
        if (!texte)
            continue;
        if (const auto date = parseEXIFDate(*texte))
            dates.append(*date);
    }
    return dates;
}

QString texteFocale(double millimetres)
{
    // Rounded to whole millimetres: 50.4 gives "50 mm". Zero and negative values give an empty
    // text.
    return millimetres > 0 ? QString::asprintf("%.0f mm", millimetres) : QString();
}

QString texteOuverture(double nombreF)
{
    return nombreF > 0 ? QString::asprintf("f/%.1f", nombreF) : QString();
}

QString texteExposition(double secondes)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(secondes > 0))
        return {};
    // From one second up the time is shown in decimals, as in "2.5 s"; below, as a fraction: 0.004
    // gives 1 / 0.004 = 250, so "1/250 s".
    if (secondes >= 1)
        return QString::asprintf("%.1f s", secondes);
    // Exposure times are ratios of 32-bit integers: the reciprocal fits 64 bits.
    return u"1/"_s + QString::number(std::llround(1.0 / secondes)) + u" s"_s;
}

} // namespace ImageFileService
