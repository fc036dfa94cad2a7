// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/ImageReduite.h"

#include "platform/Image/ExamenAvantDecodage.h"

#include "platform/Image/InitialisationExiv2.h"
#include "platform/Image/LectureHEIF.h"
#include "platform/Image/OuvertureExiv2.h"

#include "platform/Conteneurs/ImagePhotoshop.h"
#include "platform/Conteneurs/SegmentJPEG.h"

#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <exiv2/preview.hpp>
#include <libheif/heif.h>
#include <libraw/libraw.h>

#include <memory>

namespace {

// Makes a small upright picture from an image file by choosing one decoder for it. imageReduite()
// has the file examined first, reads its first bytes to recognise HEIF and Photoshop, then hands
// the path to one of four functions, each of which opens the file again for itself. When the
// stored preview is asked for, each tries it first and goes on to the full image if it is missing
// or cannot be decoded. They all end in reduite(), which bounds the size and turns a null image
// into none, so a failed decoding needs no separate signal.
constexpr qint64 tailleDeLEntete = 256;
// The EXIF segment of a JPEG file comes among its first segments, each at most 64 KiB.
constexpr qint64 tailleDesSegmentsLus = 256 * 1024;

// The size within `cotemax` on its long side, the short side rounded to the nearest pixel.
QSize tailleReduite(const QSize& taille, int cotemax)
{
    const int longCote = std::max(taille.width(), taille.height());
    // Never enlarges, and leaves an empty size alone, which also keeps the division below from
    // meeting zero.
    if (longCote <= cotemax || taille.isEmpty())
        return taille;
    const double facteur = double(cotemax) / longCote;
    // 6000 x 4000 within 1600 gives 1600 x 1067. The floor of 1 matters for very long pictures:
    // 10000 x 2 within 256 would round its height to 0.
    return {std::max(1, int(std::lround(taille.width() * facteur))),
        std::max(1, int(std::lround(taille.height() * facteur)))};
}

std::optional<QImage> reduite(const QImage& image, int cotemax)
{
    // The decoders return a null image on failure; this is where it becomes none, which lets a
    // caller go on from a preview to the full image.
    if (image.isNull())
        return std::nullopt;
    const QSize taille = tailleReduite(image.size(), cotemax);
    if (taille == image.size())
        return image;
    // The ratio is already in the size, rounding included, so Qt must not adjust it again.
    return image.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage tournee(const QImage& image, int degres)
{
    // Positive angles turn clockwise, as the y axis of an image points down.
    return image.transformed(QTransform().rotate(degres));
}

// The image as shown under an EXIF orientation (1 to 8).
QImage orientee(const QImage& image, int orientation)
{
    // The turn comes before the mirror, and the order matters. For 5, in a picture of height h,
    // the pixel (x, y) goes to (h-1-y, x) by the turn, then to (y, x) by the mirror: a
    // transposition. For 7 the vertical mirror gives the transposition along the other diagonal.
    // Values outside 2 to 8 leave the picture as it is.
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return tournee(image, 180);
    case 4: return image.mirrored(false, true);
    case 5: return tournee(image, 90).mirrored(true, false);
    case 6: return tournee(image, 90);
    case 7: return tournee(image, 90).mirrored(false, true);
    case 8: return tournee(image, 270);
    default: return image;
    }
}

// The EXIF thumbnail, upright.
std::optional<QImage> vignetteDe(const Exiv2::ExifData& exif)
{
    const Exiv2::ExifThumbC vignette(exif);
    const Exiv2::DataBuf octets = vignette.copy();
    // An EXIF block without a thumbnail gives an empty buffer.
    if (octets.size_ <= 0)
        return std::nullopt;
    QImage decodee;
    if (!decodee.loadFromData(octets.pData_, int(octets.size_)))
        return std::nullopt;
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    // The thumbnail is turned by the main image's orientation; without that tag, 1 leaves it as
    // stored.
    const long valeur = orientation != exif.end() && orientation->count() >= 1 ? orientation->toLong(0) : 1;
    return orientee(decodee, int(valeur));
}

// The EXIF block of a JPEG file (empty when it has none), from its first segments: reading it
// alone spares the parsing of the file's XMP, which the metadata library serialises across
// threads. None when the file is no JPEG.
std::optional<Exiv2::ExifData> exifDuJPEG(QFile& fichier)
{
    // The length is given because the signature ends with two NULs, at which a plain C string
    // would stop.
    static const QByteArray entete("Exif\0\0", 6);
    const QByteArray debut = fichier.read(tailleDesSegmentsLus);
    if (!commenceCommeUnJPEG(debut))
        return std::nullopt;
    qint64 position = 2;
    while (true) {
        const auto segment = marqueurSuivant(debut, position);
        // At the scan, at the end of the markers or at a segment that goes past the bytes read,
        // the answer is an empty block, not none: the file is still a JPEG, and none would send
        // vignetteExif() to the full parsing.
        if (!segment || segment->marqueur == MarqueurJPEG::debutDuScan || segment->fin > debut.size())
            return Exiv2::ExifData();
        // Skips the two bytes of the marker and the two of the length: a segment at 2 has its
        // content at 6 and, after the signature, its TIFF data at 12. The signature is needed
        // because XMP uses APP1 too.
        const qint64 charge = segment->debut + 4;
        if (segment->marqueur == MarqueurJPEG::app1 && debut.mid(charge, entete.size()) == entete) {
            const QByteArray tiff = debut.mid(charge + entete.size(), segment->fin - charge - entete.size());
            Exiv2::ExifData exif;
            Exiv2::ExifParser::decode(
                exif, reinterpret_cast<const Exiv2::byte*>(tiff.constData()), uint32_t(tiff.size()));
            return exif;
        }
        position = segment->fin;
    }
}

// The EXIF thumbnail of a JPEG or TIFF file, upright.
std::optional<QImage> vignetteExif(const QString& chemin)
{
    initialiserExiv2();
    // Any exception becomes none, so an unreadable thumbnail only sends parQt() to the full image.
    try {
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly))
            return std::nullopt;
        // For a JPEG this settles the matter, thumbnail or not; other files, such as TIFF, go on
        // to the library's own reading.
        if (const auto exif = exifDuJPEG(fichier))
            return vignetteDe(*exif);
        fichier.close();
        const auto image = OuvertureExiv2::ouvrir(chemin);
        if (!image)
            return std::nullopt;
        (*image)->readMetadata();
        return vignetteDe((*image)->exifData());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QImage> parQt(const QString& chemin, int cotemax, OrigineDeLImage origine)
{
    if (origine == OrigineDeLImage::apercuStocke) {
        if (auto vignette = vignetteExif(chemin))
            return reduite(*vignette, cotemax);
    }
    QImageReader lecteur(chemin);
    // Applies the file's orientation on reading. A quarter turn only swaps the sides, so a size
    // bounded on the long side before the turn is still bounded after it.
    lecteur.setAutoTransform(true);
    // Decoding at reduced scale: the JPEG decoder skips what the smaller size does not need.
    if (const QSize taille = lecteur.size(); taille.isValid())
        lecteur.setScaledSize(tailleReduite(taille, cotemax));
    // Scales only if the reader could not tell the size beforehand; otherwise the picture already
    // fits and passes through.
    return reduite(lecteur.read(), cotemax);
}

// --- HEIF ---

QImage decoder(heif_image_handle* poignee)
{
    heif_image* brute = nullptr;
    // With null options libheif applies the file's own rotation and mirroring, so this path needs
    // no orientee().
    if (heif_decode_image(poignee, &brute, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(brute, &heif_image_release);
    int pas = 0;
    const uint8_t* plan = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &pas);
    const int largeur = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int hauteur = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plan || largeur <= 0 || hauteur <= 0)
        return {};
    // `pas` is the length of a row in memory, which may exceed largeur * 4. The QImage only
    // borrows the plane, so it is copied before `image` releases it.
    return QImage(plan, largeur, hauteur, pas, QImage::Format_RGBA8888).copy();
}

std::optional<QImage> parLibheif(const QString& chemin, int cotemax, OrigineDeLImage origine)
{
    // Declared before the handles so that it is freed after them.
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> contexte(
        heif_context_alloc(), &heif_context_free);
    if (heif_context_read_from_file(contexte.get(), QFile::encodeName(chemin).constData(), nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* brute = nullptr;
    if (heif_context_get_primary_image_handle(contexte.get(), &brute).code != heif_error_Ok)
        return std::nullopt;
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> poignee(
        brute, &heif_image_handle_release);
    if (origine == OrigineDeLImage::apercuStocke && heif_image_handle_get_number_of_thumbnails(poignee.get()) > 0) {
        heif_item_id numero = 0;
        heif_image_handle* vignette = nullptr;
        // Asks for one identifier only: the first thumbnail is used, whatever their number.
        if (heif_image_handle_get_list_of_thumbnail_IDs(poignee.get(), &numero, 1) == 1
            && heif_image_handle_get_thumbnail(poignee.get(), numero, &vignette).code == heif_error_Ok) {
            const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> garde(
                vignette, &heif_image_handle_release);
            if (auto image = reduite(decoder(vignette), cotemax))
                return image;
        }
    }
    return reduite(decoder(poignee.get()), cotemax);
}

// --- RAW ---

// LibRaw's turn of the picture: 3 half a turn, 5 a quarter anticlockwise, 6 a quarter clockwise.
QImage tourneeLibRaw(const QImage& image, int flip)
{
    switch (flip) {
    case 3: return tournee(image, 180);
    case 5: return tournee(image, 270);
    case 6: return tournee(image, 90);
    default: return image;
    }
}

QImage depuisLibRaw(libraw_processed_image_t* image)
{
    // Takes ownership of LibRaw's buffer, so every return below frees it; a null pointer is simply
    // not released.
    const std::unique_ptr<libraw_processed_image_t, decltype(&LibRaw::dcraw_clear_mem)> garde(
        image, &LibRaw::dcraw_clear_mem);
    if (!image)
        return {};
    if (image->type == LIBRAW_IMAGE_JPEG) {
        QImage decodee;
        decodee.loadFromData(image->data, int(image->data_size));
        return decodee;
    }
    if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 || image->colors != 3)
        return {};
    // LibRaw's rows are packed, while QImage by default expects rows aligned to 4 bytes: at a
    // width of 101 they take 303 bytes, not 304, hence the explicit length. The copy outlives the
    // buffer.
    return QImage(image->data, image->width, image->height, image->width * 3, QImage::Format_RGB888).copy();
}

std::optional<QImage> parLibRaw(const QString& chemin, int cotemax, OrigineDeLImage origine)
{
    // LibRaw's object is large: never on the stack.
    const auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(QFile::encodeName(chemin).constData()) != LIBRAW_SUCCESS)
        return std::nullopt;
    int erreur = 0;
    if (origine == OrigineDeLImage::apercuStocke && raw->unpack_thumb() == LIBRAW_SUCCESS) {
        const QImage apercu = depuisLibRaw(raw->dcraw_make_mem_thumb(&erreur));
        // LibRaw hands the preview over as stored, so the turn is applied here, unlike for the
        // processed picture.
        if (auto image = reduite(tourneeLibRaw(apercu, raw->imgdata.sizes.flip), cotemax))
            return image;
    }
    const int longCote = std::max<int>(raw->imgdata.sizes.width, raw->imgdata.sizes.height);
    // Half size is used only if it still covers the request: for 1600, a long side of 6000 gives
    // 3000 and is halved, while 3000 would give 1500 and is decoded in full. The parameters must
    // be set before dcraw_process(), which reads them.
    raw->imgdata.params.half_size = longCote >= 2 * cotemax ? 1 : 0;
    raw->imgdata.params.use_camera_wb = 1;
    if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS)
        return std::nullopt;
    // The processed picture comes already turned by the file's orientation.
    return reduite(depuisLibRaw(raw->dcraw_make_mem_image(&erreur)), cotemax);
}

// --- Photoshop ---

std::optional<QImage> parPhotoshop(const QString& chemin, int cotemax, OrigineDeLImage origine)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray octets = fichier.readAll();
    if (origine == OrigineDeLImage::apercuStocke) {
        if (const auto apercu = ImagePhotoshop::apercu(octets)) {
            QImage decodee;
            // A preview that does not decode falls through to the composite image.
            if (decodee.loadFromData(*apercu))
                return reduite(decodee, cotemax);
        }
    }
    const auto image = ImagePhotoshop::composite(octets);
    if (!image)
        return std::nullopt;
    const QImage rgb(reinterpret_cast<const uchar*>(image->rgb.constData()), int(image->largeur), int(image->hauteur),
        int(image->largeur * 3), QImage::Format_RGB888);
    // `rgb` borrows the composite's bytes, and reduite() returns its argument itself when it
    // already fits; without the copy that result would point into freed memory.
    return reduite(rgb.copy(), cotemax);
}

} // namespace

std::optional<QImage> imageReduite(const QString& chemin, int cotemax, OrigineDeLImage origine, bool fichierRAW)
{
    // The examination comes before any decoder sees the file, and a size of zero or less gives
    // none.
    if (cotemax <= 0 || ExamenAvantDecodage::examiner(chemin) != ExamenAvantDecodage::Verdict::lisible)
        return std::nullopt;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray entete = fichier.read(tailleDeLEntete);
    fichier.close();
    // HEIF and Photoshop are recognised by content, ahead of `fichierRAW`, so the caller's flag
    // does not override what the bytes say.
    if (typeHEIF(entete))
        return parLibheif(chemin, cotemax, origine);
    if (entete.startsWith("8BPS"))
        return parPhotoshop(chemin, cotemax, origine);
    if (fichierRAW)
        return parLibRaw(chemin, cotemax, origine);
    return parQt(chemin, cotemax, origine);
}
