// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/SourceDImage.h"

#include "platform/Image/Exiv2Prive.h"
#include "platform/Image/LectureEntiere.h"
#include "platform/Image/LectureHEIF.h"
#include "platform/Image/OuvertureExiv2.h"
#include "platform/Image/XMPEtendu.h"

#include "platform/Conteneurs/BlocPhotoshopEtapes.h"
#include "platform/Conteneurs/EmpreinteIPTC.h"
#include "platform/Conteneurs/PaquetXMP.h"
#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include <QSaveFile>

#include <exiv2/basicio.hpp>
#include <exiv2/error.hpp>
#include <exiv2/image.hpp>
#include <exiv2/jpgimage.hpp>
#include <exiv2/psdimage.hpp>
#include <exiv2/tiffimage.hpp>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString raison(EchecDeFormat echec)
{
    switch (echec) {
    case EchecDeFormat::nonExtensible:
    case EchecDeFormat::tropGrand: return u"the HEIF item layout leaves no room for a larger XMP packet"_s;
    case EchecDeFormat::introuvable:
        return u"the HEIF file has an XMP item of an unsupported layout, or no item table"_s;
    default: return u"the HEIF file structure is not supported"_s;
    }
}

// The library rewrites the IPTC resource of a Photoshop block but leaves its digest as it was.
// `original` is the file the library read.
ResultatDImage<QByteArray> avecLEmpreinteAJour(QByteArray copie, int type, const QByteArray& original)
{
    if (type == Exiv2::ImageType::psd)
        return EmpreinteIPTC::dansLeFichierPhotoshop(copie);
    if (type != Exiv2::ImageType::jpeg)
        return copie;
    auto aJour = EmpreinteIPTC::dansLeJPEG(copie);
    if (aJour)
        return std::move(*aJour);
    // A JPEG file whose segments do not lead to its image data (a header without any scan, say)
    // is one the library reads only in part.
    if (!BlocPhotoshop::segments(original, true))
        return ErreurDImage{ErreurDImage::Cause::formatIllisible, u"the JPEG file has no readable image data"_s};
    return ErreurDImage{
        ErreurDImage::Cause::ecritureRefusee, u"the digest of the IPTC record cannot be brought up to date"_s};
}

// A JPEG may carry more than one standard XMP segment, some after its first scan; the library
// reads the first before that scan only, and the rewrite keeps one alone. The properties that only
// another segment holds join what the library read.
Exiv2::XmpData avecLesSegmentsSuivants(Exiv2::XmpData xmp, const QByteArray& jpeg)
{
    const auto segments = PaquetXMP::segmentsXMPJPEG(jpeg);
    if (!segments)
        return xmp;
    const auto lu = PaquetXMP::segmentJPEG(jpeg);
    for (const PaquetXMP::SegmentXMP& segment : *segments) {
        if (lu && segment.segment == lu->segment)
            continue;
        const PlageDOctets& plage = segment.paquet;
        Exiv2::XmpData suivant;
        if (Exiv2::XmpParser::decode(suivant, jpeg.sliced(plage.debut, plage.taille()).toStdString()) != 0)
            continue;
        xmp = Exiv2Prive::fusionner(suivant, xmp);
    }
    return xmp;
}

Exiv2::XmpData xmpDe(const std::optional<MetadonneesDImage>& metadonnees)
{
    return metadonnees ? metadonnees->interne().xmp : Exiv2::XmpData();
}

} // namespace

ResultatDImage<QByteArray> SourceDImage::copieAvecMetadonnees(const MetadonneesDImage& metadonnees) const
{
    const auto octets = contenu();
    if (!octets)
        return octets.echec();
    return estHEIF_ ? reecrireHEIF(*octets, metadonnees) : reecrireAvecExiv2(*octets, metadonnees);
}

ResultatDImage<QByteArray> SourceDImage::reecrire(const MetadonneesDImage& metadonnees)
{
    std::shared_ptr<Exiv2::Image> lecture = std::exchange(lecture_.image, nullptr);
    if (!lecture || estHEIF_)
        return copieAvecMetadonnees(metadonnees);
    const auto octets = contenu();
    if (!octets)
        return octets.echec();
    return reecrireAvecExiv2(*octets, metadonnees, std::move(lecture));
}

std::optional<ErreurDImage> SourceDImage::copierAvecMetadonnees(
    const QString& destination, const MetadonneesDImage& metadonnees) const
{
    const auto nouveau = copieAvecMetadonnees(metadonnees);
    if (!nouveau)
        return nouveau.echec();
    QSaveFile fichier(destination);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(*nouveau) != nouveau->size() || !fichier.commit())
        return ErreurDImage{ErreurDImage::Cause::destinationEnEchec, fichier.errorString()};
    return std::nullopt;
}

ResultatDImage<QByteArray> SourceDImage::reecrireAvecExiv2(
    const QByteArray& contenu, const MetadonneesDImage& metadonnees, std::shared_ptr<Exiv2::Image> lecture) const
{
    try {
        // A reading kept from the source's opening, of these same bytes, is not read again.
        std::shared_ptr<Exiv2::Image> image = std::move(lecture);
        if (!image) {
            auto ouverture = OuvertureExiv2::ouvrir(contenu);
            if (!ouverture)
                return ouverture.echec();
            image = std::shared_ptr<Exiv2::Image>(std::move(*ouverture));
            image->readMetadata();
        }
        if (const auto partie = partieIllisible(*image, contenu))
            return ErreurDImage{ErreurDImage::Cause::metadonneesIllisibles, *partie};
        const bool xmpPossible = (image->checkMode(Exiv2::mdXmp) & Exiv2::amWrite) != 0;
        const bool iptcPossible = (image->checkMode(Exiv2::mdIptc) & Exiv2::amWrite) != 0;
        if (!xmpPossible)
            return ErreurDImage{ErreurDImage::Cause::sansMetadonnees, QString::fromStdString(image->mimeType())};
        const bool jpeg = image->imageType() == Exiv2::ImageType::jpeg;
        XMPEtendu::Partage partage;
        if (jpeg) {
            // What both packets of the file said, with the new values; the extended packet is made
            // anew from that whole, so that none of its former parts is left to say otherwise.
            const Exiv2::XmpData standard = avecLesSegmentsSuivants(image->xmpData(), contenu);
            if (XMPEtendu::illisible(standard, contenu))
                return ErreurDImage{ErreurDImage::Cause::imageAbimee,
                    u"the extended XMP packet does not match the digest its standard packet names"_s};
            const Exiv2::XmpData etenduLu = XMPEtendu::lire(standard, contenu).value_or(Exiv2::XmpData());
            partage = XMPEtendu::partager(
                Exiv2Prive::fusionner(XMPEtendu::avec(standard, etenduLu), metadonnees.interne().xmp), etenduLu);
        } else {
            partage.standard = Exiv2Prive::fusionner(image->xmpData(), metadonnees.interne().xmp);
        }
        image->setXmpData(partage.standard);
        if (iptcPossible) {
            if (image->imageType() == Exiv2::ImageType::tiff)
                Exiv2Prive::completerIPTCDuTIFF(image->exifData(), image->iptcData());
            Exiv2Prive::appliquerIPTC(image->iptcData(), metadonnees.interne().iptc);
            if (image->imageType() == Exiv2::ImageType::tiff)
                Exiv2Prive::empreinteDansLesRessourcesTIFF(image->exifData(), image->iptcData());
        }
        image->writeMetadata();

        // The rewritten file lies in the image's memory buffer: one copy out of it, no read.
        Exiv2::BasicIo& io = image->io();
        if (io.open() != 0)
            return ErreurDImage{ErreurDImage::Cause::ecritureRefusee, u"the rewritten image cannot be read back"_s};
        const long taille = long(io.size());
        const Exiv2::byte* donnees = taille > 0 ? io.mmap() : nullptr;
        if (donnees == nullptr) {
            io.close();
            return ErreurDImage{ErreurDImage::Cause::ecritureRefusee, u"the rewritten image cannot be read back"_s};
        }
        QByteArray copie(reinterpret_cast<const char*>(donnees), qsizetype(taille));
        io.munmap();
        io.close();
        auto aJour = avecLEmpreinteAJour(std::move(copie), image->imageType(), contenu);
        if (!aJour || !jpeg)
            return aJour;
        // The library replaces the first XMP segment only.
        auto seul = PaquetXMP::sansXMPEnDouble(*aJour);
        if (seul && !partage.etendu.isEmpty())
            seul = PaquetXMP::avecXMPEtendu(*seul, partage.guid, partage.etendu);
        if (!seul)
            return ErreurDImage{
                ErreurDImage::Cause::ecritureRefusee, u"the rewritten JPEG header does not read back"_s};
        return std::move(*seul);
    } catch (const Exiv2::AnyError& e) {
        return Exiv2Prive::erreurDeReecriture(ErreurDImage::Cause::ecritureRefusee, e);
    } catch (const std::exception& e) {
        return Exiv2Prive::erreurDeReecriture(ErreurDImage::Cause::ecritureRefusee, e);
    }
}

ResultatDImage<QByteArray> SourceDImage::reecrireHEIF(
    const QByteArray& contenu, const MetadonneesDImage& metadonnees) const
{
    const Exiv2::XmpData fusion = Exiv2Prive::fusionner(xmpDe(metadonnees_), metadonnees.interne().xmp);
    if (fusion.empty())
        return contenu;
    const auto paquet = Exiv2Prive::paquet(fusion);
    if (!paquet)
        return paquet.echec();
    auto nouveau = PaquetXMP::ecrireHEIF(contenu, *paquet);
    if (!nouveau)
        return ErreurDImage{
            nouveau.echec() == EchecDeFormat::nonExtensible || nouveau.echec() == EchecDeFormat::tropGrand
                ? ErreurDImage::Cause::sansPlace
                : ErreurDImage::Cause::ecritureRefusee,
            raison(nouveau.echec())};
    // libheif must still find the same image and now the new packet.
    const auto relue = lireHEIF(*nouveau);
    if (!relue || relue->largeur != proprietes_.pixelWidth || relue->hauteur != proprietes_.pixelHeight
        || relue->xmp != QByteArray(*paquet).replace('\0', QByteArray()))
        return ErreurDImage{ErreurDImage::Cause::ecritureRefusee, u"the rewritten HEIF file does not read back"_s};
    return std::move(*nouveau);
}
