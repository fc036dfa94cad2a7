// SPDX-License-Identifier: GPL-3.0-or-later
// 100,000 photos in the grid: RowLayoutCache::lookup computing every row (goal: under 100 ms) and
// answering from its cache (goal: under 1 ms); taking in the whole list at a returning start after
// the rows of the first screen, its aspects given as the list thread gives them, in memory the
// allocator has given back to the system first, so that its first touches fault as in the program
// (goal: under 16 ms); the
// cells of one screen found for a scroll position in the middle of the grid, with their thumbnails
// from memory (goal: under 1 ms), so that a frame of the grid stays within 16 ms.
#include "BancsAvecQt.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/RowLayoutCache.h"
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "Views/Browsing/ThumbnailCache.h"

#include <QHash>
#include <QImage>

#include <future>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;
// The grid of a 1440-point-wide window at the default thumbnail height.
constexpr double largeur = 1100;
constexpr double cible = 180;
const QRectF ecran(0, 0, 1100, 800);

const QList<std::shared_ptr<Photo>>& photos()
{
    static const QList<std::shared_ptr<Photo>> liste = [] {
        QList<std::shared_ptr<Photo>> l;
        l.reserve(nombreDePhotos);
        // Landscape, portrait, square and the odd panorama, as a real library mixes them.
        const QList<QSize> tailles{{6000, 4000}, {4000, 6000}, {3000, 3000}, {6000, 4000}, {9000, 2000}};
        for (int i = 0; i < nombreDePhotos; ++i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
                QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
            photo->setPixelWidth(tailles[i % tailles.size()].width());
            photo->setPixelHeight(tailles[i % tailles.size()].height());
            l.push_back(std::move(photo));
        }
        return l;
    }();
    return liste;
}

void BM_LookupComputesEveryRow(benchmark::State& state)
{
    RowLayoutCache cache;
    const auto& liste = photos();
    for (auto _ : state) {
        ++dimensionsGeneration;
        benchmark::DoNotOptimize(cache.lookup(liste, largeur, cible).size());
    }
    state.counters["rows"] = double(cache.lookup(liste, largeur, cible).size());
}
BENCHMARK(BM_LookupComputesEveryRow)->Unit(benchmark::kMillisecond);

void BM_LookupAnswersFromItsCache(benchmark::State& state)
{
    RowLayoutCache cache;
    const auto& liste = photos();
    (void)cache.lookup(liste, largeur, cible);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.lookup(liste, largeur, cible).size());
}
BENCHMARK(BM_LookupAnswersFromItsCache)->Unit(benchmark::kMicrosecond);

// A returning start: the rows of the first screen's photos are laid out first, then the whole list
// comes with those photos at its start and every row after them is laid out at once. With the
// argument 1, the list brings a room for its rows made on another thread, as the list thread makes
// it (JustifiedRows::placeDesLignes).
void BM_LookupTakesTheWholeListAfterTheFirstScreen(benchmark::State& state)
{
    const bool avecUnePlace = state.range(0) != 0;
    const auto& liste = photos();
    const QList<std::shared_ptr<Photo>> premiers = liste.first(60);
    // The aspects come with each list, as the list thread gives them.
    const auto donnes = [](const QList<std::shared_ptr<Photo>>& l) {
        AspectsDonnes d;
        d.generation = dimensionsGeneration;
        for (const auto& photo : l) {
            d.aspects.append(photo->aspectRatio());
            d.photos.append(photo.get());
        }
        return d;
    };
    const auto donnesDesPremiers = donnes(premiers);
    const auto donnesDeLaListe = donnes(liste);
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<RowLayoutCache>();
        (void)cache->lookup(premiers, largeur, cible, {}, {}, donnesDesPremiers);
        AspectsDonnes donnes = donnesDeLaListe;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        if (avecUnePlace)
            donnes.placeDesLignes
                = std::async(std::launch::async, [] { return JustifiedRows::placeDesLignes(nombreDePhotos); }).get();
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache->lookup(liste, largeur, cible, {}, {}, donnes).size());
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LookupTakesTheWholeListAfterTheFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CellsOfOneScreenWithTheirThumbnails(benchmark::State& state)
{
    RowLayoutCache cache;
    SuiviDeLaGrille suivi;
    suivi.lignes = cache.lookup(photos(), largeur, cible);
    const QRectF visible = ecran.translated(0, suivi.hauteurTotale() / 2);
    // The screen's thumbnails are in memory, as after a first pass.
    QHash<QUuid, std::shared_ptr<Photo>> parIdentifiant;
    for (const auto& photo : photos())
        parIdentifiant.insert(photo->identifier(), photo);
    for (const auto& cadre : suivi.cadres(visible))
        CacheDeVignettes::partage().ranger(QImage(640, 427, QImage::Format_RGB32), CacheDeVignettes::cle(cadre.photo));

    qsizetype cellules = 0;
    for (auto _ : state) {
        const auto cadres = suivi.cadres(visible);
        cellules = cadres.size();
        for (const auto& cadre : cadres)
            benchmark::DoNotOptimize(ThumbnailCache::cached(*parIdentifiant.value(cadre.photo)));
    }
    state.counters["cells"] = double(cellules);
}
BENCHMARK(BM_CellsOfOneScreenWithTheirThumbnails)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return executerLesBancsAvecQt(argc, argv);
}
