// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

// What a smaller picture of an image file is made from.
enum class OrigineDeLImage : std::uint8_t {
    apercuStocke, // the preview stored in the file (EXIF thumbnail, RAW preview, HEIF thumbnail
                  // item, Photoshop preview), else the full image when the file stores none
    imageEntiere, // always the full image
};

// An upright picture (the file's orientation applied) of the first image of a file, no side
// larger than `cotemax` pixels; never enlarged. Full images are decoded at reduced scale where
// the decoder can (JPEG, RAW). JPEG and TIFF go through Qt's image reader, RAW files (when
// `fichierRAW`) through LibRaw, HEIF through libheif, Photoshop files through their preview or
// our decoder of their composite image. None when the file cannot be decoded.
[[nodiscard]] std::optional<QImage> imageReduite(
    const QString& chemin, int cotemax, OrigineDeLImage origine, bool fichierRAW);
