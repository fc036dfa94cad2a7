// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/OuvertureExiv2.h"

#include "platform/Image/InitialisationExiv2.h"

#include <QFile>

#include <exiv2/basicio.hpp>
#include <exiv2/bmffimage.hpp>
#include <exiv2/cr2image.hpp>
#include <exiv2/crwimage.hpp>
#include <exiv2/error.hpp>
#include <exiv2/jpgimage.hpp>
#include <exiv2/mrwimage.hpp>
#include <exiv2/orfimage.hpp>
#include <exiv2/psdimage.hpp>
#include <exiv2/rafimage.hpp>
#include <exiv2/rw2image.hpp>
#include <exiv2/tiffimage.hpp>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

// Exiv2 0.27 hands an I/O object to its factory only as BasicIo::AutoPtr, a std::auto_ptr, which
// clang reports as deprecated wherever the name is written.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace OuvertureExiv2 {

namespace {

// The bytes that tell a type: the 12 of an ISO media file's first box ("ftyp" and its brand).
constexpr qint64 tailleDuDebut = 12;

ErreurDImage refus()
{
    return {ErreurDImage::Cause::formatIllisible, u"not an image of a type read here"_s};
}

ResultatDImage<ImageExiv2> ouvrirSur(Exiv2::BasicIo::AutoPtr io, const QByteArray& debut)
{
    try {
        if (io->open() != 0)
            return ErreurDImage{ErreurDImage::Cause::fichierInaccessible, u"the file cannot be opened"_s};
        // The type is told by signatures only: no parser runs here.
        const int type = Exiv2::ImageFactory::getType(*io);
        io->close();
        if (typeAccepte(type, debut) == Exiv2::ImageType::none)
            return refus();
        auto image = Exiv2::ImageFactory::open(io);
        if (image.get() == nullptr)
            return refus();
        return ImageExiv2(image.release());
    } catch (const Exiv2::AnyError& e) {
        return ErreurDImage{ErreurDImage::Cause::formatIllisible, QString::fromUtf8(e.what())};
    } catch (const std::exception& e) {
        return ErreurDImage{ErreurDImage::Cause::formatIllisible, QString::fromUtf8(e.what())};
    }
}

} // namespace

int typeAccepte(int type, const QByteArray& debut)
{
    static constexpr std::array acceptes{Exiv2::ImageType::jpeg, Exiv2::ImageType::tiff, Exiv2::ImageType::psd,
        Exiv2::ImageType::crw, Exiv2::ImageType::cr2, Exiv2::ImageType::mrw, Exiv2::ImageType::raf,
        Exiv2::ImageType::orf, Exiv2::ImageType::rw2};
    if (std::find(acceptes.begin(), acceptes.end(), type) != acceptes.end())
        return type;
    // Of the ISO media files, only Canon's raw format: HEIF goes through libheif, and the other
    // brands are not images read here.
    if (type == Exiv2::ImageType::bmff && debut.size() >= tailleDuDebut && debut.mid(4, 8) == "ftypcrx ")
        return type;
    return Exiv2::ImageType::none;
}

ResultatDImage<ImageExiv2> ouvrir(const QString& chemin)
{
    initialiserExiv2();
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return ErreurDImage{ErreurDImage::Cause::fichierInaccessible, fichier.errorString()};
    const QByteArray debut = fichier.read(tailleDuDebut);
    fichier.close();
    // A file, never a URL: the library would otherwise fetch "http://..." names itself.
    return ouvrirSur(
        Exiv2::BasicIo::AutoPtr(new Exiv2::FileIo(std::string(QFile::encodeName(chemin).constData()))), debut);
}

bool lisibleAilleurs(const QString& chemin)
{
    initialiserExiv2();
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    const QByteArray debut = fichier.read(tailleDuDebut);
    fichier.close();
    try {
        Exiv2::FileIo io(std::string(QFile::encodeName(chemin).constData()));
        if (io.open() != 0)
            return false;
        io.close();
        const int type = Exiv2::ImageFactory::getType(io);
        return type == Exiv2::ImageType::none || typeAccepte(type, debut) != Exiv2::ImageType::none;
    } catch (const std::exception&) {
        return false;
    }
}

ResultatDImage<ImageExiv2> ouvrir(const QByteArray& octets)
{
    initialiserExiv2();
    return ouvrirSur(Exiv2::BasicIo::AutoPtr(new Exiv2::MemIo(
                         reinterpret_cast<const Exiv2::byte*>(octets.constData()), long(octets.size()))),
        octets.first(std::min<qsizetype>(octets.size(), tailleDuDebut)));
}

} // namespace OuvertureExiv2
