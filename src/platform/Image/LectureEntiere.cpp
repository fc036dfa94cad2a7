// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/LectureEntiere.h"

#include "platform/Conteneurs/BlocPhotoshopEtapes.h"
#include "platform/Conteneurs/ImagePhotoshop.h"

#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <exiv2/iptc.hpp>
#include <exiv2/jpgimage.hpp>
#include <exiv2/psdimage.hpp>
#include <exiv2/tiffimage.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool estBlanc(const std::string& texte)
{
    return std::all_of(texte.begin(), texte.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// An XMP packet that holds something but does not parse. The library's TIFF reader drops what
// comes before the first '<' before parsing; so does this check.
bool paquetIllisible(std::string paquet)
{
    if (const auto debut = paquet.find('<'); debut != std::string::npos)
        paquet.erase(0, debut);
    if (estBlanc(paquet))
        return false;
    Exiv2::XmpData essai;
    return Exiv2::XmpParser::decode(essai, paquet) != 0;
}

// An IIM record that holds something other than zero bytes (which fill TIFF's IPTC tag) and that
// the library's decoder refuses: the library then leaves it out of its reading.
bool recordIllisible(QByteArrayView iim)
{
    if (std::all_of(iim.begin(), iim.end(), [](char c) { return c == '\0'; }))
        return false;
    Exiv2::IptcData essai;
    return Exiv2::IptcParser::decode(essai, reinterpret_cast<const Exiv2::byte*>(iim.data()), uint32_t(iim.size()))
        != 0;
}

// The bytes of a TIFF tag as the file holds them.
std::optional<QByteArray> octetsDeLEtiquette(const Exiv2::Image& image, const char* cle)
{
    const auto d = image.exifData().findKey(Exiv2::ExifKey(cle));
    if (d == image.exifData().end() || d->size() == 0)
        return std::nullopt;
    QByteArray octets(qsizetype(d->size()), '\0');
    d->copy(reinterpret_cast<Exiv2::byte*>(octets.data()), image.byteOrder());
    return octets;
}

// The IPTC resource that counts in a block of image resources (a JPEG's APP13 segments, TIFF's
// ImageResources tag).
std::optional<QByteArray> iptcDuBloc(const QList<BlocPhotoshop::Ressource>& ressources)
{
    const qsizetype choisi = BlocPhotoshop::iptcChoisi(ressources);
    if (choisi < 0)
        return std::nullopt;
    return ressources[choisi].donnees;
}

std::optional<QByteArray> iptcDuJPEG(const QByteArray& fichier)
{
    const auto bloc = BlocPhotoshop::avantEcriture(fichier);
    return bloc ? iptcDuBloc(bloc->ressources) : std::nullopt;
}

// TIFF keeps its IPTC record in its IPTC tag, or else among the image resources of its
// ImageResources tag; the library writes both from what it read.
bool iptcDuTIFFIllisible(const Exiv2::Image& image)
{
    if (const auto iim = octetsDeLEtiquette(image, "Exif.Image.IPTCNAA"))
        return recordIllisible(*iim);
    const auto bloc = octetsDeLEtiquette(image, "Exif.Image.ImageResources");
    if (!bloc)
        return false;
    const auto ressources = BlocPhotoshop::lireLeBloc({*bloc});
    const auto iim = ressources ? iptcDuBloc(*ressources) : std::nullopt;
    return iim && recordIllisible(*iim);
}

// A Photoshop file's IPTC resources: the library reads each and writes one in their place.
bool iptcDuPhotoshopIllisible(const QByteArray& fichier)
{
    const auto iptc = ImagePhotoshop::ressources(fichier, BlocPhotoshop::numeroIPTC);
    return iptc && std::any_of(iptc->cbegin(), iptc->cend(), [](const QByteArray& r) { return recordIllisible(r); });
}

} // namespace

std::optional<QString> partieIllisible(const Exiv2::Image& image, const QByteArray& contenu)
{
    // The library keeps the packet as found and empties its data when the packet does not parse;
    // its TIFF reader keeps the packet only in the XMP tag.
    if (image.xmpData().empty()) {
        if (paquetIllisible(image.xmpPacket()))
            return u"XMP"_s;
        if (const auto paquet = octetsDeLEtiquette(image, "Exif.Image.XMLPacket");
            paquet && paquetIllisible(paquet->toStdString()))
            return u"XMP"_s;
    }
    switch (image.imageType()) {
    case Exiv2::ImageType::jpeg:
        if (image.iptcData().empty()) {
            if (const auto iim = iptcDuJPEG(contenu); iim && recordIllisible(*iim))
                return u"IPTC"_s;
        }
        break;
    case Exiv2::ImageType::tiff:
        if (iptcDuTIFFIllisible(image))
            return u"IPTC"_s;
        break;
    case Exiv2::ImageType::psd:
        if (iptcDuPhotoshopIllisible(contenu))
            return u"IPTC"_s;
        break;
    default: break;
    }
    return std::nullopt;
}
