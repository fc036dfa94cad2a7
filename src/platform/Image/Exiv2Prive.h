// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Private to src/platform/Image: the metadata library's types behind the layer's own.

#include "platform/Image/ErreurDImage.h"
#include "platform/Image/MetadonneesDImage.h"
#include "platform/Image/ProprietesDImage.h"

#include <QMap>

#include <exiv2/exif.hpp>
#include <exiv2/iptc.hpp>
#include <exiv2/xmp_exiv2.hpp>

struct MetadonneesDImage::Interne {
    Exiv2::XmpData xmp;
    QMap<CleIPTC, QStringList> iptc; // the datasets set, to write
    // A JPEG's properties read from its extended packet, as read (`xmp` holds them too): those
    // still said alike may go back there when the standard packet is full.
    Exiv2::XmpData etendu;
};

namespace Exiv2Prive {

// The file's XMP with every top-level property that `donnees` holds taken from `donnees`.
[[nodiscard]] Exiv2::XmpData fusionner(const Exiv2::XmpData& fichier, const Exiv2::XmpData& donnees);

// Writes the datasets set into the file's IIM record, marked as UTF-8 (1:90); values of the file
// that were in another character set are converted first.
void appliquerIPTC(Exiv2::IptcData& iptc, const QMap<CleIPTC, QStringList>& valeurs);

// TIFF keeps the IPTC record in a tag of its own and may also carry Photoshop image resources
// (tag ImageResources) with the record's digest: that digest is set to the record's as the
// library will write it. Resources that cannot be read are left as they are.
void empreinteDansLesRessourcesTIFF(Exiv2::ExifData& exif, const Exiv2::IptcData& iptc);

// TIFF may keep an IIM record both in its IPTC tag, which the library reads, and among the image
// resources of its ImageResources tag, which the library overwrites with the tag's record: the
// datasets that only the resources' record holds join `iptc` (the tag's), so that neither record
// loses them.
void completerIPTCDuTIFF(Exiv2::ExifData& exif, Exiv2::IptcData& iptc);

// The datasets of CleIPTC, decoded by texteIIM(); none when the record is empty.
[[nodiscard]] std::optional<QMap<CleIPTC, QStringList>> lireIPTC(const Exiv2::IptcData& iptc);

// The EXIF groups; the orientation only when `avecOrientation`.
void lireExif(const Exiv2::ExifData& exif, ProprietesDImage& proprietes, bool avecOrientation);

// The packet of the XMP data; ecritureRefusee when the library cannot write it.
[[nodiscard]] ResultatDImage<QByteArray> paquet(const Exiv2::XmpData& xmp);

// The library's exception as a failure with the given cause.
[[nodiscard]] ErreurDImage erreur(ErreurDImage::Cause cause, const std::exception& e);

// The library's exception while it rewrites a file it has read: imageAbimee when it found the
// file's structure damaged, else the given cause.
[[nodiscard]] ErreurDImage erreurDeReecriture(ErreurDImage::Cause cause, const std::exception& e);

} // namespace Exiv2Prive
