// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/AtelierDImages.h"

#include "Files/ImageFileService.h"

#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace IFS = ImageFileService;

namespace {

// A minimal DNG: one uncompressed 16-bit Bayer image of 64 x 32 pixels (the RAW decoder refuses
// sides below 22), grey, with the given EXIF orientation.
QByteArray dng(quint16 orientation)
{
    constexpr quint16 largeur = 64;
    constexpr quint16 hauteur = 32;
    struct Entree { quint16 etiquette; quint16 type; quint32 nombre; quint32 valeur; };
    constexpr quint16 SHORT = 3, LONG = 4, BYTE = 1;
    const quint32 nombreDEntrees = 16;
    const quint32 donnees = 8 + 2 + nombreDEntrees * 12 + 4;
    const Entree entrees[]{
        {254, LONG, 1, 0},
        {256, SHORT, 1, largeur},
        {257, SHORT, 1, hauteur},
        {258, SHORT, 1, 16},
        {259, SHORT, 1, 1},
        {262, SHORT, 1, 32803}, // colour filter array
        {271, 2, 4, 0x006f6f46}, // Make "Foo"
        {273, LONG, 1, donnees},
        {274, SHORT, 1, orientation},
        {277, SHORT, 1, 1},
        {278, SHORT, 1, hauteur},
        {279, LONG, 1, quint32(largeur) * hauteur * 2},
        {33421, SHORT, 2, 0x00020002}, // a 2 x 2 pattern
        {33422, BYTE, 4, 0x02010100},  // red, green, green, blue
        {50706, BYTE, 4, 0x00000401},  // version 1.4
        {50717, SHORT, 1, 65535},      // white level
    };
    static_assert(std::size(entrees) == nombreDEntrees);
    QByteArray octets("II*\0", 4);
    const auto u16 = [&octets](quint16 v) { octets.append(reinterpret_cast<const char*>(&v), 2); };
    const auto u32 = [&octets](quint32 v) { octets.append(reinterpret_cast<const char*>(&v), 4); };
    u32(8);
    u16(nombreDEntrees);
    for (const Entree& e : entrees) {
        u16(e.etiquette);
        u16(e.type);
        u32(e.nombre);
        u32(e.valeur);
    }
    u32(0);
    for (int i = 0; i < largeur * hauteur; ++i)
        u16(20000);
    return octets;
}

TEST(RawPictures, comeUprightFromLibRaw)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    AtelierDImages atelier;
    const struct { quint16 orientation; QSize taille; } cas[]{{1, {64, 32}}, {6, {32, 64}}, {8, {32, 64}}, {3, {64, 32}}};
    for (const auto& [orientation, taille] : cas) {
        SCOPED_TRACE(orientation);
        const QString chemin = atelier.fichier(u"photo.dng"_s, dng(orientation));
        const auto vignette = IFS::thumbnail(chemin, 640);
        ASSERT_TRUE(vignette);
        EXPECT_EQ(vignette->size(), taille);
        const auto envoi = IFS::jpegForUpload(chemin, 16, 0.8);
        ASSERT_TRUE(envoi);
        EXPECT_EQ(QImage::fromData(envoi->octets).size(), taille.scaled(16, 16, Qt::KeepAspectRatio));
        const IFS::FileFacts facts = IFS::readFacts(chemin);
        EXPECT_EQ(QSize(int(facts.pixelWidth), int(facts.pixelHeight)), taille);
    }
}

} // namespace
