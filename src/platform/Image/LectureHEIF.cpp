// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/LectureHEIF.h"

#include "platform/Conteneurs/PaquetXMP.h"

#include <QFile>

#include <libheif/heif.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Contexte = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using Poignee = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;

ErreurDImage illisible(const heif_error& erreur)
{
    return {ErreurDImage::Cause::formatIllisible, QString::fromUtf8(erreur.message)};
}

// Asks the size first, then has the library fill a buffer of that size. A failed read gives an
// empty array, so the caller cannot tell it from a block that holds nothing.
QByteArray bloc(heif_image_handle* poignee, heif_item_id numero)
{
    QByteArray octets(qsizetype(heif_image_handle_get_metadata_size(poignee, numero)), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(poignee, numero, octets.data()).code != heif_error_Ok)
        return {};
    return octets;
}

std::vector<heif_item_id> blocs(heif_image_handle* poignee, const char* type)
{
    // The count only sizes the buffer, and the list is then cut to the number of IDs really
    // written. Both numbers are held at zero or above, since a negative one would turn into a huge
    // size_t.
    std::vector<heif_item_id> numeros(
        size_t(std::max(0, heif_image_handle_get_number_of_metadata_blocks(poignee, type))));
    const int nombre
        = heif_image_handle_get_list_of_metadata_block_IDs(poignee, type, numeros.data(), int(numeros.size()));
    numeros.resize(size_t(std::max(0, nombre)));
    return numeros;
}

// The Exif block opens with the 32-bit big-endian offset of the TIFF header after it.
QByteArray structureTIFF(const QByteArray& exif)
{
    if (exif.size() < 4)
        return {};
    const quint32 decalage = quint32(quint8(exif[0])) << 24 | quint32(quint8(exif[1])) << 16
        | quint32(quint8(exif[2])) << 8 | quint32(quint8(exif[3]));
    // The subtraction cannot go below zero after the size check above. With 110 bytes and an
    // offset of 6, 6 <= 106 holds and the TIFF header starts at byte 10; an offset of 107 gives an
    // empty array.
    if (decalage > quint32(exif.size() - 4))
        return {};
    return exif.sliced(4 + qsizetype(decalage));
}

// Shared by both overloads of lireHEIF, which differ only in how `charger` fills the context.
ResultatDImage<LectureHEIF> lire(const std::function<heif_error(heif_context*)>& charger)
{
    // Declared before the handle, so that the handle is released first and the context after it,
    // on every return.
    Contexte contexte(heif_context_alloc(), &heif_context_free);
    if (const heif_error erreur = charger(contexte.get()); erreur.code != heif_error_Ok)
        return illisible(erreur);
    heif_image_handle* brute = nullptr;
    if (const heif_error erreur = heif_context_get_primary_image_handle(contexte.get(), &brute);
        erreur.code != heif_error_Ok)
        return illisible(erreur);
    Poignee poignee(brute, &heif_image_handle_release);

    LectureHEIF lecture;
    lecture.nombreDImages = heif_context_get_number_of_top_level_images(contexte.get());
    lecture.largeur = heif_image_handle_get_width(poignee.get());
    lecture.hauteur = heif_image_handle_get_height(poignee.get());
    for (const heif_item_id numero : blocs(poignee.get(), "Exif")) {
        lecture.exif = structureTIFF(bloc(poignee.get(), numero));
        // Only the first Exif block counts, even when it turns out to be unreadable.
        break;
    }
    for (const heif_item_id numero : blocs(poignee.get(), "mime")) {
        const char* type = heif_image_handle_get_metadata_content_type(poignee.get(), numero);
        if (type && std::strcmp(type, "application/rdf+xml") == 0) {
            lecture.xmp = bloc(poignee.get(), numero);
            while (lecture.xmp.endsWith('\0'))
                lecture.xmp.chop(1);
            break;
        }
    }
    return lecture;
}

} // namespace

std::optional<QString> typeHEIF(const QByteArray& debut)
{
    const char* type = heif_get_file_mime_type(reinterpret_cast<const uint8_t*>(debut.constData()), int(debut.size()));
    // Exact comparison: another type, such as image/avif, gives none.
    if (type && std::strcmp(type, "image/heic") == 0)
        return PaquetXMP::typeHEIC.toString();
    if (type && std::strcmp(type, "image/heif") == 0)
        return PaquetXMP::typeHEIF.toString();
    return std::nullopt;
}

ResultatDImage<LectureHEIF> lireHEIF(const QByteArray& fichier)
{
    return lire([&fichier](heif_context* contexte) {
        // The context reads straight from the buffer of `fichier`, which must stay alive and
        // unchanged while the context exists. It does: lire() frees the context before it returns,
        // and the blocks it hands back are copies.
        return heif_context_read_from_memory_without_copy(
            contexte, fichier.constData(), size_t(fichier.size()), nullptr);
    });
}

ResultatDImage<LectureHEIF> lireHEIF(const QString& chemin)
{
    const QByteArray nom = QFile::encodeName(chemin);
    return lire(
        [&nom](heif_context* contexte) { return heif_context_read_from_file(contexte, nom.constData(), nullptr); });
}
