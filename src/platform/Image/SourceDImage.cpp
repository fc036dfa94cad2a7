// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/SourceDImage.h"

#include "platform/Image/DictionnaireIPTC.h"
#include "platform/Image/Exiv2Prive.h"
#include "platform/Image/InitialisationExiv2.h"
#include "platform/Image/LectureHEIF.h"
#include "platform/Image/OuvertureExiv2.h"
#include "platform/Image/XMPEtendu.h"

#include "platform/Conteneurs/PaquetXMP.h"

#include <QFile>
#include <QHash>

#include <exiv2/error.hpp>
#include <exiv2/image.hpp>

using namespace Qt::StringLiterals;

namespace {

// Enough of a file's start to tell a HEIF or Photoshop file.
constexpr qint64 tailleDeLEntete = 256;

// A Photoshop large document: the Photoshop signature with version 2.
bool estUnPSB(const QByteArray& entete)
{
    return entete.startsWith(QByteArray("8BPS\0\2", 6));
}

QString typeDuMime(const std::string& mime)
{
    static const QHash<QString, QString> types{
        {u"image/jpeg"_s, PaquetXMP::typeJPEG.toString()},
        {u"image/tiff"_s, PaquetXMP::typeTIFF.toString()},
        {u"image/x-photoshop"_s, PaquetXMP::typePhotoshop.toString()},
        {u"image/png"_s, u"public.png"_s},
        {u"image/gif"_s, u"com.compuserve.gif"_s},
        {u"image/x-ms-bmp"_s, u"com.microsoft.bmp"_s},
        {u"image/webp"_s, u"org.webmproject.webp"_s},
        {u"image/jp2"_s, u"public.jpeg-2000"_s},
    };
    // Every other type the library reads is a camera's raw format.
    return types.value(QString::fromStdString(mime), u"public.camera-raw-image"_s);
}

std::optional<MetadonneesDImage> depuisXMP(const Exiv2::XmpData& xmp, const Exiv2::XmpData& etendu = {})
{
    if (xmp.empty())
        return std::nullopt;
    MetadonneesDImage metadonnees;
    metadonnees.interne().xmp = XMPEtendu::avec(xmp, etendu);
    metadonnees.interne().etendu = etendu;
    return metadonnees;
}

// The whole file, mapped when it can be.
std::optional<QByteArray> octetsDuFichier(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (const uchar* carte = fichier.map(0, fichier.size()))
        return QByteArray(reinterpret_cast<const char*>(carte), fichier.size());
    QByteArray octets = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        return std::nullopt;
    return octets;
}

// What a JPEG's extended XMP says beside its standard packet; read only when that packet names it.
Exiv2::XmpData etenduDuJPEG(const Exiv2::Image& image, const QByteArray* octets, const QString& chemin)
{
    if (image.imageType() != Exiv2::ImageType::jpeg || !XMPEtendu::nomme(image.xmpData()))
        return {};
    const auto fichier = octets ? std::optional(*octets) : octetsDuFichier(chemin);
    return fichier ? XMPEtendu::lire(image.xmpData(), *fichier).value_or(Exiv2::XmpData()) : Exiv2::XmpData();
}

ErreurDImage illisible(const QString& description)
{
    return {ErreurDImage::Cause::formatIllisible, description};
}

} // namespace

ResultatDImage<SourceDImage> SourceDImage::ouvrir(const QString& chemin)
{
    return lire(chemin, nullptr);
}

ResultatDImage<SourceDImage> SourceDImage::depuisOctets(const QByteArray& octets)
{
    return lire({}, &octets);
}

ResultatDImage<SourceDImage> SourceDImage::pourReecriture(const QByteArray& octets)
{
    return lire({}, &octets, true);
}

ResultatDImage<SourceDImage> SourceDImage::lire(const QString& chemin, const QByteArray* octets, bool garder)
{
    initialiserExiv2();
    SourceDImage source;
    source.chemin_ = chemin;
    QByteArray entete;
    if (octets) {
        source.octets_ = *octets;
        entete = octets->first(std::min<qsizetype>(octets->size(), tailleDeLEntete));
    } else {
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly))
            return ErreurDImage{ErreurDImage::Cause::fichierInaccessible, fichier.errorString()};
        entete = fichier.read(tailleDeLEntete);
        if (fichier.error() != QFileDevice::NoError)
            return ErreurDImage{ErreurDImage::Cause::fichierInaccessible, fichier.errorString()};
    }
    if (entete.isEmpty())
        return illisible(u"empty file"_s);
    if (estUnPSB(entete))
        return illisible(u"Photoshop large document (PSB)"_s);

    if (const auto type = typeHEIF(entete)) {
        auto lecture = octets ? lireHEIF(*octets) : lireHEIF(chemin);
        if (!lecture)
            return lecture.echec();
        source.type_ = *type;
        source.estHEIF_ = true;
        source.nombreDImages_ = lecture->nombreDImages;
        source.proprietes_.pixelWidth = lecture->largeur;
        source.proprietes_.pixelHeight = lecture->hauteur;
        try {
            if (!lecture->exif.isEmpty()) {
                Exiv2::ExifData exif;
                Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(lecture->exif.constData()),
                    uint32_t(lecture->exif.size()));
                // libheif has already turned the image as its own boxes say, which take precedence.
                Exiv2Prive::lireExif(exif, source.proprietes_, false);
            }
            Exiv2::XmpData xmp;
            if (!lecture->xmp.isEmpty() && Exiv2::XmpParser::decode(xmp, lecture->xmp.toStdString()) != 0)
                return illisible(u"unreadable XMP packet"_s);
            source.metadonnees_ = depuisXMP(xmp);
            source.proprietes_.iptc
                = dictionnaireIPTC(std::nullopt, source.metadonnees_ ? &*source.metadonnees_ : nullptr);
        } catch (const Exiv2::AnyError& e) {
            return Exiv2Prive::erreur(ErreurDImage::Cause::formatIllisible, e);
        }
        return source;
    }

    try {
        // The library reads the source's own array, which a kept reading goes on using.
        auto ouverture = octets ? OuvertureExiv2::ouvrir(*source.octets_) : OuvertureExiv2::ouvrir(chemin);
        if (!ouverture)
            return ouverture.echec();
        const auto& image = *ouverture;
        image->readMetadata();
        source.type_ = typeDuMime(image->mimeType());
        source.nombreDImages_ = 1;
        if (image->pixelWidth() > 0)
            source.proprietes_.pixelWidth = image->pixelWidth();
        if (image->pixelHeight() > 0)
            source.proprietes_.pixelHeight = image->pixelHeight();
        Exiv2Prive::lireExif(image->exifData(), source.proprietes_, true);
        if (image->imageType() == Exiv2::ImageType::tiff)
            Exiv2Prive::completerIPTCDuTIFF(image->exifData(), image->iptcData());
        source.metadonnees_ = depuisXMP(image->xmpData(), etenduDuJPEG(*image, octets, chemin));
        source.proprietes_.iptc = dictionnaireIPTC(
            Exiv2Prive::lireIPTC(image->iptcData()), source.metadonnees_ ? &*source.metadonnees_ : nullptr);
        if (garder && octets)
            source.lecture_.image = std::shared_ptr<Exiv2::Image>(std::move(*ouverture));
    } catch (const Exiv2::AnyError& e) {
        return Exiv2Prive::erreur(ErreurDImage::Cause::formatIllisible, e);
    } catch (const std::exception& e) {
        return Exiv2Prive::erreur(ErreurDImage::Cause::formatIllisible, e);
    }
    return source;
}

ResultatDImage<QByteArray> SourceDImage::contenu() const
{
    if (octets_)
        return *octets_;
    QFile fichier(chemin_);
    if (!fichier.open(QIODevice::ReadOnly))
        return ErreurDImage{ErreurDImage::Cause::fichierInaccessible, fichier.errorString()};
    QByteArray octets = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        return ErreurDImage{ErreurDImage::Cause::fichierInaccessible, fichier.errorString()};
    return octets;
}
