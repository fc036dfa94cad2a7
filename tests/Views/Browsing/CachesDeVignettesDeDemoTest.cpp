// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Vignettes/Vignettes.h"
#include "Views/Browsing/ThumbnailCache.h"
#include "Views/Tutoriel/PhotosDeDemo.h"
#include "Views/Tutoriel/UneDemo.h"

#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Made on the thumbnails' pool while more demo photos are registered on the main thread.
TEST(DesCachesDeVignettesDeDemo, stayOutOfTheUsersThumbnailFolder)
{
    UneDemo demo;
    const QUuid id = demo.photo->identifier();
    auto futur = ThumbnailCache::warm(id, std::nullopt, demo.chemin);
    for (int i = 0; i < 50; ++i)
        PhotosDeDemo::inscrire({QUuid::createUuid()});
    futur.waitForFinished();
    ASSERT_TRUE(futur.result().has_value());
    EXPECT_FALSE(QFileInfo::exists(cheminDeLaVignette(id)));
    // Another photo of the same picture gets its file.
    const QUuid autre = QUuid::createUuid();
    ASSERT_TRUE(ThumbnailCache::produire(autre, std::nullopt, demo.chemin).has_value());
    EXPECT_TRUE(QFileInfo::exists(cheminDeLaVignette(autre)));
    supprimerLesVignettes({autre});
}

} // namespace
