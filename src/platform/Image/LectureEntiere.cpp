// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/LectureEntiere.h"

#include "platform/Conteneurs/BlocPhotoshopEtapes.h"

#include <exiv2/image.hpp>
#include <exiv2/iptc.hpp>
#include <exiv2/jpgimage.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool estBlanc(const std::string& texte)
{
    return std::all_of(texte.begin(), texte.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The IIM record the library reads in a JPEG file: that of its Photoshop block's IPTC resource.
std::optional<QByteArray> iptcDuJPEG(const QByteArray& fichier)
{
    const auto bloc = BlocPhotoshop::avantEcriture(fichier);
    if (!bloc)
        return std::nullopt;
    const qsizetype choisi = BlocPhotoshop::iptcChoisi(bloc->ressources);
    if (choisi < 0)
        return std::nullopt;
    return bloc->ressources[choisi].donnees;
}

} // namespace

std::optional<QString> partieIllisible(const Exiv2::Image& image, const QByteArray& contenu)
{
    // The library keeps the packet as found and empties its data when the packet does not parse.
    if (image.xmpData().empty() && !estBlanc(image.xmpPacket())) {
        Exiv2::XmpData essai;
        if (Exiv2::XmpParser::decode(essai, image.xmpPacket()) != 0)
            return u"XMP"_s;
    }
    if (image.imageType() != Exiv2::ImageType::jpeg)
        return std::nullopt;
    if (image.iptcData().empty()) {
        if (const auto iim = iptcDuJPEG(contenu); iim && !iim->isEmpty()) {
            Exiv2::IptcData essai;
            if (Exiv2::IptcParser::decode(
                    essai, reinterpret_cast<const Exiv2::byte*>(iim->constData()), uint32_t(iim->size()))
                != 0)
                return u"IPTC"_s;
        }
    }
    return std::nullopt;
}
