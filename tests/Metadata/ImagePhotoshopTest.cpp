// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/ConteneursDeTest.h"

#include "platform/Conteneurs/ImagePhotoshop.h"

#include <gtest/gtest.h>

using ConteneursDeTest::grandBoutiste;
using ConteneursDeTest::ressource;

namespace {

// Assembles Photoshop files field by field and checks the pixels or the JPEG preview read back
// from them, or the kind of failure reported. A test fills in the fields, then octets() lays them
// out in file order and computes the length of the resource section, so that resources can be
// swapped without other changes. Brace initialisation follows the declaration order, width before
// height, although the file stores height first. The damaged files start mostly from one valid
// image, so a refusal can be traced to a single change.
struct Psd {
    quint64 canaux = 3;
    quint64 largeur = 2;
    quint64 hauteur = 2;
    quint64 profondeur = 8;
    quint64 mode = 3; // RGB
    QByteArray ressources;
    QByteArray donnees; // compression field and image data

    [[nodiscard]] QByteArray octets() const
    {
        return QByteArray("8BPS\0\1", 6) + QByteArray(6, '\0') + grandBoutiste(canaux, 2) + grandBoutiste(hauteur, 4)
            + grandBoutiste(largeur, 4) + grandBoutiste(profondeur, 2) + grandBoutiste(mode, 2) + grandBoutiste(0, 4)
            + grandBoutiste(quint64(ressources.size()), 4) + ressources + grandBoutiste(0, 4) + donnees;
    }
};

// The file stores whole planes one after another, while the result interleaves them: the first
// pixel takes the first byte of each colour plane, 10 20 30. Gray samples are repeated three times
// to give RGB.
TEST(PhotoshopComposite, isReadRawOrPackedInRGBAndGray)
{
    // Raw planes: red, green, blue, then an alpha channel that is left out.
    Psd rgb;
    rgb.canaux = 4;
    rgb.donnees = grandBoutiste(0, 2)
        + QByteArray("\x10\x11\x12\x13"
                     "\x20\x21\x22\x23"
                     "\x30\x31\x32\x33"
                     "\xff\xff\xff\xff",
            16);
    auto image = ImagePhotoshop::composite(rgb.octets());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgb, QByteArray("\x10\x20\x30\x11\x21\x31\x12\x22\x32\x13\x23\x33", 12));

    // PackBits rows of 3 gray pixels: a run of three, then a literal of three.
    Psd gris{1, 3, 2, 8, 1, {}, {}};
    // Compression 1 is followed by a 16-bit packed size for each row, here 2 and 4, before the
    // rows themselves. In PackBits, FE is -2 and repeats the next byte 1 + 2 = 3 times, while 02
    // announces 2 + 1 = 3 literal bytes.
    gris.donnees = grandBoutiste(1, 2) + grandBoutiste(2, 2) + grandBoutiste(4, 2) + QByteArray("\xfe\x40", 2)
        + QByteArray("\x02\x01\x02\x03", 4);
    image = ImagePhotoshop::composite(gris.octets());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgb, QByteArray("\x40\x40\x40\x40\x40\x40\x40\x40\x40\x01\x01\x01\x02\x02\x02\x03\x03\x03", 18));

    // 16-bit samples keep their high byte.
    Psd seize{1, 2, 1, 16, 1, {}, {}};
    // The samples are AB01 and 12FF; the second gives 12, not 13, because the low byte is dropped
    // without rounding.
    seize.donnees = grandBoutiste(0, 2) + QByteArray("\xab\x01\x12\xff", 4);
    image = ImagePhotoshop::composite(seize.octets());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgb, QByteArray("\xab\xab\xab\x12\x12\x12", 6));
}

TEST(PhotoshopComposite, refusesDamagedOrUnknownFiles)
{
    Psd base;
    // Two by two pixels in three channels need exactly 12 bytes, so removing one is enough to make
    // the image data too short.
    base.donnees = grandBoutiste(0, 2) + QByteArray(12, '\x7f');
    ASSERT_TRUE(ImagePhotoshop::composite(base.octets()));

    const struct {
        const char* cas;
        QByteArray octets;
        EchecDeFormat echec;
    } cas[]{
        {"truncated image data", base.octets().chopped(1), EchecDeFormat::structureInvalide},
        {"CMYK",
            [&] {
                Psd p = base;
                p.mode = 4;
                // Four channels would need 16 bytes and only 12 are there, yet the expected answer
                // is an unsupported type: the mode has to be judged before the amount of data.
                p.canaux = 4;
                return p.octets();
            }(),
            EchecDeFormat::typeNonGere},
        {"32-bit samples",
            [&] {
                Psd p = base;
                p.profondeur = 32;
                return p.octets();
            }(),
            EchecDeFormat::typeNonGere},
        {"ZIP compression",
            [&] {
                Psd p = base;
                // Nothing follows the compression field, so the method must be refused before any
                // data is looked for.
                p.donnees = grandBoutiste(2, 2);
                return p.octets();
            }(),
            EchecDeFormat::typeNonGere},
        {"sides beyond Photoshop's limit",
            [&] {
                Psd p = base;
                // Three channels of this size exceed 64 bits when multiplied out, so the sides
                // must be checked before a size is computed from them.
                p.largeur = 0xffffffff;
                p.hauteur = 0xffffffff;
                return p.octets();
            }(),
            EchecDeFormat::structureInvalide},
        {"no pixels",
            [&] {
                Psd p = base;
                p.largeur = 0;
                return p.octets();
            }(),
            EchecDeFormat::structureInvalide},
        {"a packed run past its row",
            [&] {
                // One row of two pixels: FD is -3 and asks for 4 copies of 40, two more than the
                // row can hold, although the packed size of 2 is right.
                Psd p{1, 2, 1, 8, 1, {}, {}};
                p.donnees = grandBoutiste(1, 2) + grandBoutiste(2, 2) + QByteArray("\xfd\x40", 2);
                return p.octets();
            }(),
            EchecDeFormat::structureInvalide},
        {"a resource section past the end", base.octets().first(30) + grandBoutiste(1000, 4),
            EchecDeFormat::structureInvalide},
        {"a large document", QByteArray("8BPS\0\2", 6) + QByteArray(40, '\0'), EchecDeFormat::formatInattendu},
    };
    for (const auto& [nom, octets, echec] : cas) {
        const auto image = ImagePhotoshop::composite(octets);
        ASSERT_FALSE(image) << nom;
        EXPECT_EQ(image.echec(), echec) << nom;
    }
}

TEST(PhotoshopPreview, isFoundAmongTheResourcesOrReportedMissing)
{
    const QByteArray jfif("\xff\xd8 preview \xff\xd9", 13);
    Psd psd;
    psd.donnees = grandBoutiste(0, 2) + QByteArray(12, '\0');
    // Another resource of odd length first: its padding byte must be skipped.
    psd.ressources = ressource(1005, QByteArray("abc", 3)) + ressource(1036, QByteArray(28, '\0') + jfif);
    // The preview's JPEG comes after a 28-byte header inside resource 1036, and that header must
    // not be part of the result.
    const auto apercu = ImagePhotoshop::apercu(psd.octets());
    ASSERT_TRUE(apercu);
    EXPECT_EQ(*apercu, jfif);

    psd.ressources = ressource(1005, QByteArray("abc", 3));
    EXPECT_EQ(ImagePhotoshop::apercu(psd.octets()).echec(), EchecDeFormat::introuvable);
    // At 20 bytes the resource is there but shorter than its own header, which counts as a damaged
    // structure and not as a missing preview.
    psd.ressources = ressource(1036, QByteArray(20, '\0'));
    EXPECT_EQ(ImagePhotoshop::apercu(psd.octets()).echec(), EchecDeFormat::structureInvalide);
}

} // namespace
