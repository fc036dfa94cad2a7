// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Image/ErreurDImage.h"
#include "platform/Image/MetadonneesDImage.h"
#include "platform/Image/ProprietesDImage.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace Exiv2 {
class Image;
}

// An image file opened for its metadata: its type, its properties and its XMP, read once without
// decoding pixels, and the copy of the file with merged metadata. JPEG, TIFF, Photoshop (version
// 1) and the other formats of the metadata library go through Exiv2; HEIF files through libheif
// for reading and through our own box code for writing. Photoshop large documents (PSB) are
// refused. Objects are independent values: many may be opened at once on different threads.
class SourceDImage {
public:
    [[nodiscard]] static ResultatDImage<SourceDImage> ouvrir(const QString& chemin);
    [[nodiscard]] static ResultatDImage<SourceDImage> depuisOctets(const QByteArray& octets);
    // The same, for one rewrite to follow: the metadata library's reading is kept, so that
    // reecrire() does not read the bytes again. A copy of the source does not take it.
    [[nodiscard]] static ResultatDImage<SourceDImage> pourReecriture(const QByteArray& octets);

    // The content type identifier ("public.jpeg", "public.tiff", "com.adobe.photoshop-image",
    // "public.heic", "public.heif", "public.png"...).
    [[nodiscard]] const QString& type() const { return type_; }
    [[nodiscard]] int nombreDImages() const { return nombreDImages_; }
    [[nodiscard]] const ProprietesDImage& proprietes() const { return proprietes_; }
    // The file's XMP; none when it has none.
    [[nodiscard]] const std::optional<MetadonneesDImage>& metadonnees() const { return metadonnees_; }

    // This source's image data, untouched, with its metadata merged with `metadonnees`: each
    // top-level XMP property that `metadonnees` holds replaces the file's, and its IIM datasets
    // replace the file's (written as UTF-8); EXIF, ICC profiles and the other Photoshop resources
    // stay. A HEIF file carries no IIM: only the XMP twins go into it, and a HEIF file without
    // XMP gains an XMP item. A file whose metadata the library reads only in part is refused
    // (metadonneesIllisibles) rather than rewritten without the part. The whole new file, in memory.
    [[nodiscard]] ResultatDImage<QByteArray> copieAvecMetadonnees(const MetadonneesDImage& metadonnees) const;

    // copieAvecMetadonnees() through the reading kept by pourReecriture(), which it uses up (the
    // rewrite changes it); without one, or when called again, the bytes are read anew.
    [[nodiscard]] ResultatDImage<QByteArray> reecrire(const MetadonneesDImage& metadonnees);

    // The same, written at `destination`. None on success; on failure nothing is written at
    // `destination`.
    [[nodiscard]] std::optional<ErreurDImage> copierAvecMetadonnees(
        const QString& destination, const MetadonneesDImage& metadonnees) const;

private:
    SourceDImage() = default;
    [[nodiscard]] static ResultatDImage<SourceDImage> lire(
        const QString& chemin, const QByteArray* octets, bool garder = false);
    [[nodiscard]] ResultatDImage<QByteArray> contenu() const;
    [[nodiscard]] ResultatDImage<QByteArray> reecrireAvecExiv2(const QByteArray& contenu,
        const MetadonneesDImage& metadonnees, std::shared_ptr<Exiv2::Image> lecture = nullptr) const;
    [[nodiscard]] ResultatDImage<QByteArray> reecrireHEIF(
        const QByteArray& contenu, const MetadonneesDImage& metadonnees) const;

    QString chemin_;
    std::optional<QByteArray> octets_; // when opened from bytes
    QString type_;
    bool estHEIF_ = false;
    int nombreDImages_ = 0;
    ProprietesDImage proprietes_;
    std::optional<MetadonneesDImage> metadonnees_;
    // The library's reading of octets_, kept for one rewrite (see pourReecriture); owned by one
    // source: a copy starts without it.
    struct Lecture {
        std::shared_ptr<Exiv2::Image> image;
        Lecture() = default;
        Lecture(const Lecture&) noexcept {}
        Lecture& operator=(const Lecture&) noexcept
        {
            image.reset();
            return *this;
        }
        Lecture(Lecture&&) noexcept = default;
        Lecture& operator=(Lecture&&) noexcept = default;
        ~Lecture() = default;
    };
    Lecture lecture_;
};
