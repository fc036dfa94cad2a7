// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/ValeursEcrites.h"

#include "Metadata/EditorialPayload.h"
#include "Models/Records/Photo.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Both overloads pass through here, so a photo and an earlier record with equal values give
// identical text. With editorialOnly, propertyRelease and " No ads " the result is "Editorial use
// only. Property released. No ads"; with nothing set it is empty.
QString conditions(bool editorialOnly, bool modelRelease, bool propertyRelease, const QString& restrictions)
{
    QStringList phrases;
    if (editorialOnly)
        phrases.append(u"Editorial use only."_s);
    if (modelRelease)
        phrases.append(u"Model released."_s);
    if (propertyRelease)
        phrases.append(u"Property released."_s);
    const QString restes = restrictions.trimmed();
    if (!restes.isEmpty())
        phrases.append(restes);
    return phrases.join(u' ');
}

bool aMoinsDUneSeconde(const QDateTime& a, const QDateTime& b)
{
    // The absolute value makes the order of the dates irrelevant: 999 ms apart is close, 1000 ms
    // is not.
    return std::llabs(a.msecsTo(b)) < 1000;
}

} // namespace

QString conditionsDUtilisation(const Photo& photo)
{
    return conditions(photo.editorialOnly(), photo.modelRelease(), photo.propertyRelease(), photo.restrictions());
}

QString conditionsDUtilisation(const EditorialPayload& payload)
{
    return conditions(payload.editorialOnly, payload.modelRelease, payload.propertyRelease, payload.restrictions);
}

bool dateAEcrire(
    const QDateTime& datePhoto, const std::optional<QDateTime>& existante, const QList<QDateTime>& datesExif)
{
    if (!existante)
        return true;
    if (aMoinsDUneSeconde(*existante, datePhoto))
        return false;
    // With 10:00:00 in the file and 12:00:00 for the photo, an EXIF date of 12:00:00.400 prevents
    // the write, while one of 11:00:00 allows it. An empty list allows it too.
    return std::none_of(datesExif.cbegin(), datesExif.cend(),
        [&datePhoto](const QDateTime& exif) { return aMoinsDUneSeconde(exif, datePhoto); });
}

bool statutPlusAccorde(const QString& statut)
{
    // Only the ending counts, so a bare code and a longer identifier ending with it both match;
    // case matters.
    for (const auto fin : {"MR-UMR"_L1, "MR-LMR"_L1, "PR-UPR"_L1, "PR-LPR"_L1}) {
        if (statut.endsWith(fin))
            return true;
    }
    return false;
}

QString texteDateIIM(const QDateTime& moment)
{
    // QDateTime's own formats use the C locale: ASCII digits whatever the user's locale.
    return moment.toLocalTime().toString(u"yyyyMMdd");
}

QString texteDateXMP(const QDateTime& moment)
{
    // The quotes make T a literal. No offset is written, so the text depends on the system's time
    // zone.
    return moment.toLocalTime().toString(u"yyyy-MM-dd'T'HH:mm:ss");
}
