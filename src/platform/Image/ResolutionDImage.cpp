// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/ResolutionDImage.h"

#include "platform/Image/InitialisationExiv2.h"
#include "platform/Image/OuvertureExiv2.h"

#include <QFile>

#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <exiv2/jpgimage.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <cmath>
#include <exception>

namespace {

constexpr double centimetresParPouce = 2.54;

// TIFF units: 2 inches (also when the tag is absent), 3 centimetres; 1 (no absolute unit) and
// anything else give no resolution.
std::optional<double> enPointsParPouce(double valeur, long unite)
{
    if (!std::isfinite(valeur) || valeur <= 0)
        return std::nullopt;
    if (unite == 2)
        return valeur;
    if (unite == 3)
        return valeur * centimetresParPouce;
    return std::nullopt;
}

std::optional<double> rationnel(const Exiv2::Rational& r)
{
    if (r.second == 0)
        return std::nullopt;
    return double(r.first) / double(r.second);
}

std::optional<double> depuisExif(const Exiv2::ExifData& exif)
{
    const auto resolution = exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
    if (resolution == exif.end() || resolution->count() < 1)
        return std::nullopt;
    const auto valeur = rationnel(resolution->toRational(0));
    if (!valeur)
        return std::nullopt;
    long unite = 2;
    const auto tagUnite = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    if (tagUnite != exif.end() && tagUnite->count() >= 1)
        unite = tagUnite->toLong(0);
    return enPointsParPouce(*valeur, unite);
}

std::optional<double> depuisXmp(const Exiv2::XmpData& xmp)
{
    const auto resolution = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.XResolution"));
    if (resolution == xmp.end() || resolution->count() < 1)
        return std::nullopt;
    const auto valeur = rationnel(resolution->toRational(0));
    if (!valeur || resolution->value().ok() == false)
        return std::nullopt;
    long unite = 2;
    const auto tagUnite = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.ResolutionUnit"));
    if (tagUnite != xmp.end() && tagUnite->count() >= 1) {
        unite = tagUnite->toLong(0);
        if (!tagUnite->value().ok())
            return std::nullopt;
    }
    return enPointsParPouce(*valeur, unite);
}

// The JFIF header that follows the start of a JPEG: FF D8, FF E0, length, "JFIF\0", version (2
// bytes), units, horizontal density (2 bytes, big-endian), vertical density. Units: 1 per inch,
// 2 per centimetre, 0 an aspect ratio only.
std::optional<double> depuisJfif(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray tete = fichier.read(18);
    if (tete.size() < 18)
        return std::nullopt;
    const auto octet = [&tete](int i) { return quint8(tete.at(i)); };
    if (octet(0) != 0xFF || octet(1) != 0xD8 || octet(2) != 0xFF || octet(3) != 0xE0)
        return std::nullopt;
    const int longueur = octet(4) << 8 | octet(5);
    if (longueur < 16 || tete.mid(6, 5) != QByteArray("JFIF\0", 5))
        return std::nullopt;
    const int unites = octet(13);
    const int densite = octet(14) << 8 | octet(15);
    if (unites == 1)
        return enPointsParPouce(densite, 2);
    if (unites == 2)
        return enPointsParPouce(densite, 3);
    return std::nullopt;
}

} // namespace

ResolutionLue lireLaResolution(const QString& chemin)
{
    initialiserExiv2();
    ResolutionLue lue;
    bool estUnJpeg = false;
    try {
        const auto ouverture = OuvertureExiv2::ouvrir(chemin);
        if (!ouverture)
            return {std::nullopt, ouverture.echec().description};
        const auto& image = *ouverture;
        image->readMetadata();
        lue.pointsParPouce = depuisExif(image->exifData());
        if (!lue.pointsParPouce)
            lue.pointsParPouce = depuisXmp(image->xmpData());
        estUnJpeg = image->imageType() == Exiv2::ImageType::jpeg;
    } catch (const Exiv2::AnyError& e) {
        return {std::nullopt, QString::fromStdString(e.what())};
    } catch (const std::exception& e) {
        return {std::nullopt, QString::fromStdString(e.what())};
    }
    if (!lue.pointsParPouce && estUnJpeg)
        lue.pointsParPouce = depuisJfif(chemin);
    return lue;
}
