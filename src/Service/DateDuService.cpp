// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/DateDuService.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

// Converts dates between the service's text and QDateTime, in UTC on both sides. Reading first
// checks the shape with a pattern, then the ranges, and applies the offset last.
std::optional<QDateTime> lireDateDuService(const QString& texte)
{
    static const QRegularExpression forme(
        uR"(^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\.([0-9]+))?(?:(Z)|([+-])([0-9]{2}):([0-9]{2}))$)"_s);
    const QRegularExpressionMatch m = forme.match(texte);
    if (!m.hasMatch())
        return std::nullopt;
    const auto nombre = [&m](int groupe) { return m.capturedView(groupe).toInt(); };
    const QDate jour(nombre(1), nombre(2), nombre(3));
    // Milliseconds from the first three fractional digits.
    const int millisecondes = m.capturedView(7).left(3).toString().leftJustified(3, u'0').toInt();
    const QTime heure(nombre(4), nombre(5), nombre(6), millisecondes);
    // The pattern only counts digits: 2024-02-30 and 23:59:60 match it and are refused here.
    if (!jour.isValid() || !heure.isValid())
        return std::nullopt;
    int decalage = 0;
    if (!m.capturedView(9).isEmpty()) {
        const int heures = nombre(10);
        const int minutes = nombre(11);
        if (heures > 23 || minutes > 59)
            return std::nullopt;
        // The offset is in seconds east of UTC: "+02:00" gives 7200 and "-05:30" gives -19800.
        decalage = (heures * 60 + minutes) * 60 * (m.capturedView(9) == u"-" ? -1 : 1);
    }
    const QDateTime date(jour, heure, Qt::OffsetFromUTC, decalage);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

QString ecrireDateDuService(const QDateTime& date)
{
    // The conversion must come first, because the final Z is literal text and not computed from
    // the date.
    return date.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s);
}
