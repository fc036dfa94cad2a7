// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Private to src/platform/Image: what libheif reads of a HEIF file.

#include "platform/Image/ErreurDImage.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct LectureHEIF {
    int nombreDImages = 0;
    qint64 largeur = 0; // of the primary image, as shown (its rotation applied)
    qint64 hauteur = 0;
    QByteArray exif; // the TIFF structure of the Exif block, its offset header removed
    QByteArray xmp;  // without the NUL bytes that may end it
};

// "public.heic" or "public.heif" when the first bytes of a file are those of a HEIF still image.
[[nodiscard]] std::optional<QString> typeHEIF(const QByteArray& debut);

[[nodiscard]] ResultatDImage<LectureHEIF> lireHEIF(const QByteArray& fichier);
[[nodiscard]] ResultatDImage<LectureHEIF> lireHEIF(const QString& chemin);
