// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/LectureEntiere.h"

#include "platform/Conteneurs/BlocPhotoshopEtapes.h"
#include "platform/Conteneurs/ImagePhotoshop.h"
#include "platform/Conteneurs/Octets.h"

#include <exiv2/error.hpp>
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

// The EXIF block of a JPEG as the library takes it: the first APP1 segment that opens with
// "Exif" and two NUL bytes, without them.
std::optional<QByteArrayView> exifDuJPEG(const QByteArray& fichier)
{
    static const QByteArray signature("Exif\0\0", 6);
    const auto segments = BlocPhotoshop::segments(fichier, false);
    if (!segments)
        return std::nullopt;
    for (const SegmentJPEG& segment : *segments) {
        const qint64 debut = segment.debut + 4;
        if (segment.marqueur == MarqueurJPEG::app1 && segment.fin >= debut + signature.size()
            && QByteArrayView(fichier).sliced(debut, signature.size()) == signature)
            return QByteArrayView(fichier).sliced(debut + signature.size(), segment.fin - debut - signature.size());
    }
    return std::nullopt;
}

// An EXIF block that holds something of which the library's decoder reads nothing, though its
// first directory declares entries (a count it finds unlikely, entries outside the block): the
// library then reads the file without its EXIF, and its rewrite would drop the block.
bool exifIllisible(QByteArrayView tiff)
{
    if (std::all_of(tiff.begin(), tiff.end(), [](char c) { return c == '\0'; }))
        return false;
    const QByteArray octets = tiff.toByteArray();
    const bool petitBoutiste = octets.startsWith("II");
    if (!petitBoutiste && !octets.startsWith("MM"))
        return true;
    const auto premier = Octets::entier(octets, 4, 4, petitBoutiste);
    const auto entrees = premier ? Octets::entier(octets, qint64(*premier), 2, petitBoutiste) : std::nullopt;
    if (!entrees)
        return true;
    if (*entrees == 0)
        return false;
    Exiv2::ExifData essai;
    try {
        if (Exiv2::ExifParser::decode(essai, reinterpret_cast<const Exiv2::byte*>(octets.constData()),
                uint32_t(octets.size()))
            == Exiv2::invalidByteOrder)
            return true;
    } catch (const Exiv2::AnyError&) {
        return true;
    }
    return essai.empty();
}

std::optional<QByteArray> iptcDuJPEG(const QByteArray& fichier)
{
    const auto bloc = BlocPhotoshop::avantEcriture(fichier);
    return bloc ? iptcDuBloc(bloc->ressources) : std::nullopt;
}

// TIFF keeps its IPTC record in its IPTC tag, or among the image resources of its ImageResources
// tag, or in both; the library writes both from what it read (the datasets of both records).
bool iptcDuTIFFIllisible(const Exiv2::Image& image)
{
    if (const auto iim = octetsDeLEtiquette(image, "Exif.Image.IPTCNAA"); iim && recordIllisible(*iim))
        return true;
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
        if (image.exifData().empty()) {
            if (const auto exif = exifDuJPEG(contenu); exif && exifIllisible(*exif))
                return u"EXIF"_s;
        }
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
