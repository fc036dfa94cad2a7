// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/StyleDuKit.h"

#include <QApplication>
#include <QImage>
#include <QStyleOption>

#include <gtest/gtest.h>

namespace {

QImage imageDe(const QIcon& icone)
{
    return icone.pixmap(16, 16).toImage();
}

} // namespace

// The style's standard icons are made once: asked again (as every file panel and button box asks
// them when it is built), the style gives the same icon, its images already decoded.
TEST(LeStyleDuKit, faitSesIconesStandardUneFois)
{
    StyleDuKit style;
    for (const QStyle::StandardPixmap icone : {QStyle::SP_DirIcon, QStyle::SP_FileIcon, QStyle::SP_FileDialogBack,
             QStyle::SP_DialogOpenButton, QStyle::SP_DialogCancelButton}) {
        const QIcon premiere = style.standardIcon(icone);
        ASSERT_FALSE(premiere.isNull()) << int(icone);
        EXPECT_EQ(style.standardIcon(icone).cacheKey(), premiere.cacheKey()) << int(icone);
    }
}

// What the icon depends on still chooses it: the direction of the option, else the application's.
TEST(LeStyleDuKit, donneLesFlechesDansLeSensDeLaDemande)
{
    StyleDuKit style;
    QStyleOption gaucheADroite;
    gaucheADroite.direction = Qt::LeftToRight;
    QStyleOption droiteAGauche;
    droiteAGauche.direction = Qt::RightToLeft;
    const struct {
        QStyle::StandardPixmap icone;
        QStyle::StandardPixmap miroir;
    } cas[] = {{QStyle::SP_FileDialogBack, QStyle::SP_ArrowRight}, {QStyle::SP_ArrowBack, QStyle::SP_ArrowRight},
        {QStyle::SP_ArrowForward, QStyle::SP_ArrowLeft}};
    for (const auto& c : cas) {
        const QImage sensDeLecture = imageDe(style.standardIcon(c.icone, &gaucheADroite));
        const QImage inverse = imageDe(style.standardIcon(c.icone, &droiteAGauche));
        EXPECT_NE(sensDeLecture, inverse) << int(c.icone);
        EXPECT_EQ(inverse, imageDe(style.standardIcon(c.miroir))) << int(c.icone);
        QApplication::setLayoutDirection(Qt::RightToLeft);
        const QImage sansOption = imageDe(style.standardIcon(c.icone));
        QApplication::setLayoutDirection(Qt::LeftToRight);
        EXPECT_EQ(sansOption, inverse) << int(c.icone);
        EXPECT_EQ(imageDe(style.standardIcon(c.icone)), sensDeLecture) << int(c.icone);
    }
}
