// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"
#include "platform/Memoire/Allocateur.h"
#ifdef PICTAVO_BANC_DE_VUES
#include "Views/Kit/Base/PaletteDeLApplication.h"
#endif

#include <QApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// What the benchmarks of the windows share: the photo of a large library, the one fixture a
// program builds once for all its benchmarks, and a main that runs them offscreen.
namespace BancDeVues {

// Photo `i` of a large library: a JPEG in one folder, one in seven upright, a French caption and
// an import time one second after the previous photo's.
inline std::shared_ptr<Photo> photo(int i)
{
    auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
        QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
    photo->setPixelWidth(i % 7 == 3 ? 2000 : 3000);
    photo->setPixelHeight(i % 7 == 3 ? 3000 : 2000);
    photo->setCaptionFR(QStringLiteral("Pêcheurs réparant leurs filets à l'aube %1").arg(i));
    photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
    return photo;
}

// The fixture `Banc` of a program, made by its first benchmark and kept for the others; the main
// below drops it before the application object goes.
template <class Banc>
struct Partage {
    static std::unique_ptr<Banc>& instance()
    {
        static std::unique_ptr<Banc> banc;
        return banc;
    }
    static Banc& partage()
    {
        if (!instance())
            instance() = std::make_unique<Banc>();
        return *instance();
    }
};

// Reports the time the fixture took to show its view the first time (`premierAffichageMs`).
template <class Banc>
void premierAffichage(benchmark::State& state)
{
    const double ms = Partage<Banc>::partage().premierAffichageMs;
    for (auto _ : state)
        benchmark::DoNotOptimize(ms);
    state.SetLabel("premier affichage " + std::to_string(ms) + " ms");
}

// Runs the program's benchmarks under an application object (offscreen unless a platform is
// set), with the program's own palette and style where it shows views, then drops the fixture `Banc` while the
// application still exists.
template <class Banc = void>
int executer(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The allocator as the program sets it, so that the loop's stretches are the program's.
    Allocateur::regler();
    QApplication application(argc, argv);
#ifdef PICTAVO_BANC_DE_VUES
    installerLaPaletteDeLApplication();
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if constexpr (!std::is_void_v<Banc>)
        Partage<Banc>::instance().reset();
    return 0;
}

} // namespace BancDeVues
