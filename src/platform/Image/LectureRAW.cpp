// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/LectureRAW.h"

#include "platform/Image/OuvertureExiv2.h"

#include <QDateTime>
#include <QFile>

#include <libraw/libraw.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> texte(const char* octets, std::size_t taille)
{
    // The length is bounded by the field's size, so a text that fills its array without a final
    // NUL is not read past its end. A field of blanks alone counts as absent.
    const QString lu = QString::fromUtf8(octets, qsizetype(::strnlen(octets, taille))).trimmed();
    return lu.isEmpty() ? std::nullopt : std::optional(lu);
}

std::optional<double> positif(float valeur)
{
    // Zero counts as not given, as do negative, infinite and NaN values, so the property stays
    // unset rather than showing a false 0.
    return std::isfinite(valeur) && valeur > 0 ? std::optional(double(valeur)) : std::nullopt;
}

// LibRaw's turn of the picture (0, 3 half a turn, 5 a quarter anticlockwise, 6 a quarter
// clockwise) as an EXIF orientation.
std::optional<int> orientation(int flip)
{
    switch (flip) {
    case 0: return 1;
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    // Any other turn leaves the orientation unset instead of passing for upright.
    default: return std::nullopt;
    }
}

std::optional<double> degres(const float (&dms)[3])
{
    if (!std::isfinite(dms[0]) || !std::isfinite(dms[1]) || !std::isfinite(dms[2]))
        return std::nullopt;
    // Degrees, minutes and seconds: 48, 51, 30 gives 48 + 0.85 + 0.00833 = 48.85833. The
    // hemisphere is not applied here; it travels apart, as a letter.
    return double(dms[0]) + double(dms[1]) / 60 + double(dms[2]) / 3600;
}

} // namespace

ResultatDImage<ProprietesDImage> lireUnRAWParLibRaw(const QString& chemin)
{
    const ErreurDImage refus{ErreurDImage::Cause::formatIllisible, u"not an image of a type read here"_s};
    // Checked first, so that a missing file is reported as inaccessible and not as an unreadable
    // format.
    if (!QFile::exists(chemin))
        return ErreurDImage{ErreurDImage::Cause::fichierInaccessible, u"no such file"_s};
    if (!OuvertureExiv2::lisibleAilleurs(chemin))
        return refus;
    // LibRaw's object is large: never on the stack.
    const auto raw = std::make_unique<LibRaw>();
    // open_file() only identifies the file and reads its metadata; no unpacking follows. A file
    // that opens with a zero width or height is refused like one that does not open.
    if (raw->open_file(QFile::encodeName(chemin).constData()) != LIBRAW_SUCCESS || raw->imgdata.sizes.width == 0
        || raw->imgdata.sizes.height == 0)
        return refus;
    // A reference into `raw`: what is returned must be copied out of it, as the texts and numbers
    // below are, before `raw` is destroyed.
    const libraw_data_t& d = raw->imgdata;
    ProprietesDImage p;
    p.pixelWidth = d.sizes.width;
    p.pixelHeight = d.sizes.height;
    p.orientation = orientation(d.sizes.flip);
    // make and model are arrays inside the structure, so sizeof gives their full capacity, the
    // bound that texte() needs.
    p.tiff = ProprietesDImage::Tiff{
        texte(d.idata.make, sizeof d.idata.make), texte(d.idata.model, sizeof d.idata.model), std::nullopt};
    ProprietesDImage::Exif exif;
    if (d.other.timestamp > 0) {
        // LibRaw turns the camera's local date text into a time with the local time zone.
        exif.dateTimeOriginal
            = QDateTime::fromSecsSinceEpoch(qint64(d.other.timestamp)).toString(u"yyyy:MM:dd HH:mm:ss"_s);
    }
    exif.lensModel = texte(d.lens.Lens, sizeof d.lens.Lens);
    exif.focalLength = positif(d.other.focal_len);
    exif.fNumber = positif(d.other.aperture);
    exif.exposureTime = positif(d.other.shutter);
    // The list holds whole numbers, so a speed of 99.7 becomes 100. An unknown speed leaves the
    // list empty.
    if (const auto iso = positif(d.other.iso_speed))
        exif.isoSpeedRatings.append(int(std::lround(*iso)));
    p.exif = exif;
    if (d.other.parsed_gps.gpsparsed) {
        // A NUL letter means that the hemisphere is not known: the coordinate is still given,
        // without its reference.
        const char nord = d.other.parsed_gps.latref;
        const char est = d.other.parsed_gps.longref;
        p.gps = ProprietesDImage::Gps{degres(d.other.parsed_gps.latitude),
            nord ? std::optional(QString(QLatin1Char(nord))) : std::nullopt, degres(d.other.parsed_gps.longitude),
            est ? std::optional(QString(QLatin1Char(est))) : std::nullopt};
    }
    return p;
}
