// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/AtelierDImages.h"

#include "Files/ImageFileService.h"

#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace IFS = ImageFileService;

namespace {

// Builds a small DNG under four orientations and checks that the thumbnail, the upload JPEG and
// the size in the facts all agree on the upright picture, which is 32 by 64 for the quarter turns
// 6 and 8.
TEST(RawPictures, comeUprightFromLibRaw)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    AtelierDImages atelier;
    const struct {
        quint16 orientation;
        QSize taille;
    } cas[]{{1, {64, 32}}, {6, {32, 64}}, {8, {32, 64}}, {3, {64, 32}}};
    for (const auto& [orientation, taille] : cas) {
        SCOPED_TRACE(orientation);
        const QString chemin = atelier.fichier(u"photo.dng"_s, AtelierDImages::dng(orientation));
        const auto vignette = IFS::thumbnail(chemin, 640);
        ASSERT_TRUE(vignette);
        EXPECT_EQ(vignette->size(), taille);
        const auto envoi = IFS::jpegForUpload(chemin, 16, 0.8);
        ASSERT_TRUE(envoi);
        // The longer side becomes 16, so 64 by 32 gives 16 by 8 and 32 by 64 gives 8 by 16.
        EXPECT_EQ(QImage::fromData(envoi->octets).size(), taille.scaled(16, 16, Qt::KeepAspectRatio));
        const IFS::FileFacts facts = IFS::readFacts(chemin);
        EXPECT_EQ(QSize(int(facts.pixelWidth), int(facts.pixelHeight)), taille);
    }
}

} // namespace
