// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/ImageFileService.h"

#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Image/ImageReduite.h"
#include "platform/Image/SourceDImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ImageFileService {

namespace {

// A stored preview this close to the size asked is good enough.
constexpr int toleranceDeLApercu = 8;

int longCote(const QImage& image)
{
    return std::max(image.width(), image.height());
}

} // namespace

std::optional<QByteArray> jpegData(const QImage& image, double quality)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "jpeg");
    ecrivain.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    if (!ecrivain.write(image))
        return std::nullopt;
    return octets;
}

std::optional<JPEGAEnvoyer> jpegForUpload(const QString& chemin, int maxPixelSize, double quality)
{
    const auto image = imageReduite(chemin, maxPixelSize, OrigineDeLImage::imageEntiere, estUnFichierRAW(chemin));
    if (!image)
        return std::nullopt;
    auto octets = jpegData(*image, quality);
    if (!octets)
        return std::nullopt;
    return JPEGAEnvoyer{std::move(*octets), u"image/jpeg"_s};
}

std::optional<QImage> thumbnail(const QString& chemin, int maxPixelSize)
{
    if (!SystemeDeFichiers::estUnFichierOrdinaire(chemin))
        return std::nullopt;
    const bool raw = estUnFichierRAW(chemin);
    auto premiere = imageReduite(chemin, maxPixelSize, OrigineDeLImage::apercuStocke, raw);
    // Without a stored preview each reader decodes the whole image: nothing read means that this
    // failed too, and a second decode would read the whole file again to fail the same way.
    if (!premiere)
        return std::nullopt;
    const int cote = longCote(*premiere);
    if (cote + toleranceDeLApercu >= maxPixelSize)
        return premiere;
    // The whole image may be no larger than what was read.
    if (const auto source = SourceDImage::ouvrir(chemin)) {
        const auto& p = source->proprietes();
        if (p.pixelWidth && p.pixelHeight && cote >= std::max(*p.pixelWidth, *p.pixelHeight))
            return premiere;
    }
    if (auto seconde = imageReduite(chemin, maxPixelSize, OrigineDeLImage::imageEntiere, raw))
        return seconde;
    return premiere;
}

} // namespace ImageFileService
