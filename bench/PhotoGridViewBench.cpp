// SPDX-License-Identifier: GPL-3.0-or-later
// The photo grid over 100,000 photos, the thumbnails of the first ones in memory (as many as the
// cache keeps of 2,000 at the size of a cell: its 256 MiB hold about 1,700), offscreen:
// - the first paint of the grid after the store is open (goal: under 1 s), reported;
// - scrolling by a full screen of cells, with the screen update it causes (goal: one frame, 16 ms),
//   and the same beyond the thumbnails in memory, where the cells show their symbols (reported);
// - going back and forth between two screens of photos whose files are missing and that have no
//   thumbnail: the main thread's processor time of each return until the loaders are done
//   (reported; the cells shown again do not ask again);
// - one notch of the wheel, with its screen update (goal: one frame, 16 ms, at 2x too);
// - a selection change by one click, with its screen update (goal: 16 ms; Select All is timed in
//   the whole window by ToutSelectionnerBench);
// - a full layout of the justified rows (reported).
#include "BancDeVues.h"
#include "JusquALaPeinture.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "MagasinTemporaire.h"
#include "Views/Browsing/EntreesDeLaListe.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/JustifiedRows.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Browsing/ThumbnailCache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <string>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int enMemoire = 2'000;

struct Banc : BancDeVues::Partage<Banc> {
    MagasinTemporaire magasin;
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<MemoListes> memo;
    std::unique_ptr<ModeleDeLaGrille> modele;
    std::unique_ptr<PhotoGridView> grille;
    EntreesDeLaListe entrees;
    double premierAffichageMs = 0;
    // The thumbnails the cache kept: those of the first photos of the grid.
    int gardees = 0;
    QImage ecran;

    // Paints the grid's viewport as a screen update would.
    void peindre() { grille->viewport()->render(&ecran); }

    Banc()
    {
        magasin.remplir(nombreDePhotos, BancDeVues::photo);
        QElapsedTimer chrono;
        chrono.start();
        bibliotheque = std::make_unique<Bibliotheque>(magasin.conteneur);
        memo = std::make_unique<MemoListes>(*bibliotheque);
        memo->nouveauPassage();
        const auto& liste = memo->listeAffichee(entrees);
        QImage vignette(240, 160, QImage::Format_RGB32);
        vignette.fill(QColor(90, 120, 150));
        // From the last to the first, so that the cache's limits drop the last ones, not the top of
        // the grid.
        for (int i = int(std::min<qsizetype>(enMemoire, liste.ids.size())) - 1; i >= 0; --i)
            CacheDeVignettes::partage().ranger(vignette, CacheDeVignettes::cle(liste.ids[i]));
        gardees = int(CacheDeVignettes::partage().nombre());
        modele = std::make_unique<ModeleDeLaGrille>(*memo);
        grille = std::make_unique<PhotoGridView>(*modele);
        grille->resize(1280, 800);
        grille->show();
        ecran = QImage(grille->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        peindre();
        premierAffichageMs = double(chrono.nsecsElapsed()) / 1e6;
    }
};

BENCHMARK(BancDeVues::premierAffichage<Banc>)->Name("BM_PremierAffichage")->Iterations(1);

void BM_DefilerDUnEcran(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& zone = banc.grille->zone();
    // Within the photos whose thumbnails are in memory.
    const double fin = *banc.grille->suivi().hautDeLigne(banc.modele->liste().ids[banc.gardees - 200]);
    for (auto _ : state) {
        double haut = zone.haut() + banc.grille->viewport()->height();
        if (haut > fin)
            haut = 0;
        zone.placerLeHaut(haut);
        QCoreApplication::processEvents();
    }
    state.counters["vignettes"] = banc.gardees;
}
BENCHMARK(BM_DefilerDUnEcran)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_DefilerSansVignettes(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& zone = banc.grille->zone();
    // Beyond the thumbnails in memory: each cell shows its symbol while its loader looks for one.
    zone.placerLeHaut(*banc.grille->suivi().hautDeLigne(banc.modele->liste().ids[banc.gardees + 200]));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        zone.placerLeHaut(zone.haut() + banc.grille->viewport()->height());
        QCoreApplication::processEvents();
    }
    zone.placerLeHaut(0);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_DefilerSansVignettes)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_RevenirSurDesFichiersManquants(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& zone = banc.grille->zone();
    const auto& liste = banc.modele->liste();
    // Far beyond the thumbnails in memory: a stretch of photos whose files are missing.
    const qsizetype debut = banc.gardees + 5'000;
    for (qsizetype i = debut; i < debut + 400 && i < liste.photos.size(); ++i)
        liste.photos[i]->setFileIsMissing(true);
    const double a = *banc.grille->suivi().hautDeLigne(liste.ids[debut]);
    const double b = a + banc.grille->viewport()->height();
    const auto auRepos = [] {
        for (int tour = 0; tour < 4; ++tour) {
            QCoreApplication::processEvents();
            ThumbnailCache::queue().waitForDone();
        }
        QCoreApplication::processEvents();
    };
    // Each screen shown once before the timing.
    for (const double haut : {a, b}) {
        zone.placerLeHaut(haut);
        auRepos();
    }
    bool enA = false;
    for (auto _ : state) {
        const double avant = jusquALaPeinture::processeurDuFilMs();
        enA = !enA;
        zone.placerLeHaut(enA ? a : b);
        auRepos();
        state.SetIterationTime((jusquALaPeinture::processeurDuFilMs() - avant) / 1e3);
    }
    zone.placerLeHaut(0);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_RevenirSurDesFichiersManquants)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// One notch of the wheel over the cells whose thumbnails are in memory, with the screen update it
// causes (goal: one frame, 16 ms; run it with QT_SCALE_FACTOR=2 too): down to the end of them, then
// up again.
void BM_UnCranDeMolette(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& zone = banc.grille->zone();
    QWidget* vue = banc.grille->viewport();
    const double fin = *banc.grille->suivi().hautDeLigne(banc.modele->liste().ids[banc.gardees - 200]);
    zone.placerLeHaut(0);
    QCoreApplication::processEvents();
    int sens = 1;
    for (auto _ : state) {
        if ((sens > 0 && zone.haut() >= fin) || (sens < 0 && zone.haut() <= 0))
            sens = -sens;
        const QPointF point(vue->width() / 2.0, vue->height() / 2.0);
        QWheelEvent cran(point, vue->mapToGlobal(point), QPoint(), QPoint(0, -120 * sens), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vue, &cran);
        QCoreApplication::processEvents();
    }
    state.counters["echelle"] = vue->devicePixelRatioF();
}
BENCHMARK(BM_UnCranDeMolette)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_UnClic(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.grille->zone().placerLeHaut(0);
    auto& selection = banc.grille->selectionDeLaGrille();
    int tour = 0;
    for (auto _ : state) {
        selection.clicSimple(banc.modele->liste().ids[tour++ % 12], SelectionDeLaGrille::Modificateurs::aucun);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_UnClic)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_MiseEnPageComplete(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto& photos = banc.modele->liste().photos;
    for (auto _ : state)
        benchmark::DoNotOptimize(JustifiedRows::layout(photos, 1224, 160, 10, 5).size());
}
BENCHMARK(BM_MiseEnPageComplete)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
