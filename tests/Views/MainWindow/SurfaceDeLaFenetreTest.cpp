// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/FenetreDuProgrammeDeTest.h"
#include "support/EcranDeTest.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The pixels the window paints into, as a paint of nothing finds them.
struct Pixels {
    std::uintptr_t debut = 0;
    std::uintptr_t octets = 0;
    QSize taille;
};

Pixels pixelsDeLaSurface(QWidget& fenetre)
{
    QBackingStore* surface = fenetre.backingStore();
    if (surface == nullptr)
        return {};
    surface->beginPaint(QRegion());
    const QPaintDevice* peinture = surface->paintDevice();
    Pixels pixels;
    if (peinture != nullptr && peinture->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(peinture);
        pixels = {reinterpret_cast<std::uintptr_t>(image->constBits()), static_cast<std::uintptr_t>(image->sizeInBytes()),
            image->size()};
    }
    surface->endPaint();
    return pixels;
}

// Whether every page of the pixels is in memory (as the kernel tells).
bool pagesEnMemoire(const Pixels& pixels)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t debut = pixels.debut & ~(page - 1);
    const std::uintptr_t longueur = pixels.debut + pixels.octets - debut;
    std::vector<unsigned char> presentes((longueur + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(debut), longueur, presentes.data()) != 0)
        return false;
    for (unsigned char presente : presentes)
        if ((presente & 1) == 0)
            return false;
    return true;
}

// The program's main window as it makes it (nouvelleFenetrePrincipale), over a library of the test
// with no photo, built and not shown yet, on a screen where it fits whole. Each case runs in a new
// process of this program, on an offscreen screen of its size and scale.
struct Ecran {
    QSize pixels;
    int echelle;
};

class SurfaceDeLaFenetre : public ::testing::TestWithParam<Ecran>, public FenetreDuProgrammeDeTest {
protected:
    static constexpr const char* variable = "PICTAVO_ECRAN_DE_LA_SURFACE";

    void SetUp() override
    {
        if (!dansLEnfantDeLEcran(variable))
            return;
        construire();
        ASSERT_NE(fenetre, nullptr);
    }

    void TearDown() override
    {
        if (dansLEnfantDeLEcran(variable))
            defaire();
    }
};

// Built and still hidden, the window already has its surface at its size, its pages brought into
// memory by a worker; its first paint is made into that same surface.
TEST_P(SurfaceDeLaFenetre, estPreteAvantLaPremierePeintureQuiLaGarde)
{
    if (!surUnEcranDeTest(variable, GetParam().pixels, GetParam().echelle))
        return;
    ASSERT_FALSE(fenetre->isVisible());
    const Pixels avant = pixelsDeLaSurface(*fenetre);
    ASSERT_NE(avant.debut, 0U);
    const QSize enPixels = fenetre->size() * GetParam().echelle;
    EXPECT_EQ(avant.taille, enPixels);
    EXPECT_TRUE(QTest::qWaitFor([&avant] { return pagesEnMemoire(avant); }, 10000));
    EXPECT_FALSE(fenetre->isVisible());

    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    QTest::qWait(0);
    const Pixels apres = pixelsDeLaSurface(*fenetre);
    EXPECT_EQ(apres.debut, avant.debut);
    EXPECT_EQ(apres.taille, enPixels);
    EXPECT_EQ(fenetre->size() * GetParam().echelle, enPixels);
}

INSTANTIATE_TEST_SUITE_P(AUneEtADeuxFois, SurfaceDeLaFenetre,
    ::testing::Values(Ecran{{1600, 1000}, 1}, Ecran{{3200, 2000}, 2}),
    [](const ::testing::TestParamInfo<Ecran>& ecran) { return "echelle" + std::to_string(ecran.param.echelle); });

} // namespace
