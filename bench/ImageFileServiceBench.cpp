// SPDX-License-Identifier: GPL-3.0-or-later
// The import's reading of 200 JPEG photos of 3000 x 2000 pixels: the facts of each file and its
// 640-pixel thumbnail encoded as JPEG, on every core; against vipsthumbnail making the same
// thumbnails of the same files in one process. The goal: at least 4 times vipsthumbnail's rate.
#include "Files/ImageFileService.h"
#include "LancerUnProgramme.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int nombreDePhotos = 200;

// The photos, made once: one noisy picture with camera EXIF, copied under 200 names.
const QStringList& photos()
{
    // Declared before the list so that it exists when the photos are written; being static, it
    // keeps them on disk until the program ends.
    static QTemporaryDir dossier;
    static const QStringList chemins = [] {
        const QString modele = dossier.filePath(u"modele.jpg"_s);
        // exiftool runs only if convert succeeded, since it edits the picture convert wrote.
        if (!lancer(u"convert"_s,
                {u"-size"_s, u"3000x2000"_s, u"gradient:orange-navy"_s, u"-attenuate"_s, u"0.4"_s, u"+noise"_s,
                    u"Gaussian"_s, u"-quality"_s, u"90"_s, modele})
            || !lancer(u"exiftool"_s,
                {u"-q"_s, u"-overwrite_original"_s, u"-Make=Fujifilm"_s, u"-Model=X-T5"_s,
                    u"-ExifIFD:DateTimeOriginal=2024:05:01 10:00:00"_s, u"-ExifIFD:FNumber=2.8"_s,
                    u"-ExifIFD:ExposureTime=0.004"_s, u"-XMP-dc:Title=Titre"_s, modele})) {
            std::fprintf(stderr, "convert or exiftool failed\n");
            std::abort();
        }
        QStringList liste;
        for (int i = 0; i < nombreDePhotos; ++i) {
            // The number is padded to three digits: 7 gives photo-007.jpg.
            const QString chemin = dossier.filePath(u"photo-%1.jpg"_s.arg(i, 3, 10, QChar(u'0')));
            QFile::copy(modele, chemin);
            liste.append(chemin);
        }
        return liste;
    }();
    return chemins;
}

// Argument: the number of threads, 0 for one per core.
void BM_FactsAndThumbnails(benchmark::State& state)
{
    const QStringList& chemins = photos();
    // hardware_concurrency may return 0 when the count is unknown; at least one thread is then
    // started.
    const unsigned coeurs
        = state.range(0) > 0 ? unsigned(state.range(0)) : std::max(1u, std::thread::hardware_concurrency());
    for (auto _ : state) {
        std::atomic<int> reussies = 0;
        // The next photo to take, shared by the threads: the atomic increment gives each index to
        // one thread, and a fast thread simply takes more photos.
        std::atomic<qsizetype> suivante = 0;
        {
            // Leaving this block joins the threads, so the count of successes is final when it is
            // compared below.
            std::vector<std::jthread> fils;
            for (unsigned i = 0; i < coeurs; ++i) {
                fils.emplace_back([&] {
                    for (qsizetype n = suivante++; n < chemins.size(); n = suivante++) {
                        ImageFileService::FileFacts facts = ImageFileService::readFacts(chemins[n]);
                        facts.normalize();
                        const auto vignette
                            = ImageFileService::thumbnail(chemins[n], ImageFileService::tailleDesVignettes);
                        // A photo counts only if its thumbnail was made and encoded and its facts
                        // give the expected width, so a quick failure can't pass for speed.
                        if (vignette && ImageFileService::jpegData(*vignette, ImageFileService::qualiteDesVignettes)
                            && facts.pixelWidth == 3000)
                            ++reussies;
                    }
                });
            }
        }
        if (reussies != chemins.size())
            state.SkipWithError("a photo was not read");
    }
    // Photos per second, the figure to compare with the vipsthumbnail benchmark, which reports it
    // the same way.
    state.SetItemsProcessed(state.iterations() * chemins.size());
    state.counters["fils"] = coeurs;
}
// Timed by the wall clock: the main thread mostly waits for the others, and its own processor time
// would miss their work.
BENCHMARK(BM_FactsAndThumbnails)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

void BM_VipsthumbnailInOneProcess(benchmark::State& state)
{
    const QStringList& chemins = photos();
    QTemporaryDir sortie;
    for (auto _ : state) {
        // All the paths go to a single command, so the cost of starting the process is paid once
        // per 200 photos. The program replaces %s with each input's base name, and later
        // iterations write over the same outputs.
        if (!lancer(u"vipsthumbnail"_s,
                QStringList{u"-s"_s, u"640"_s, u"-o"_s, sortie.filePath(u"%s.jpg[Q=82]"_s)} << chemins))
            state.SkipWithError("vipsthumbnail failed");
    }
    state.SetItemsProcessed(state.iterations() * chemins.size());
}
// Wall clock here too, as the work happens in a child process.
BENCHMARK(BM_VipsthumbnailInOneProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

} // namespace

BENCHMARK_MAIN();
