// SPDX-License-Identifier: GPL-3.0-or-later
// The photo list of a library of 100,000 analysed photos read apart, as at a start of the program:
// from the store's opening to the whole list taken in by the main thread, with the values the
// lists' memo makes beside it on the readers' threads (counts, each photo's share, tags,
// identifiers and aspects). Timed: the wait for the whole list (liste_ms is the same, premieres_ms
// the wait for its first photos); cpu_ms is the processor time of the whole process over it, and
// cpu_lecteurs_ms that of every thread but the main one. Run pinned on two cores (taskset -c)
// to see what the program's start sees; with PICTAVO_BANC_COEURS_OCCUPES=1 the other cores are
// kept busy.
#include "BancDeVues.h"
#include "CoeursOccupes.h"
#include "MagasinTemporaire.h"
#include "PhotosAnalysees.h"
#include "Library/Photos/Bibliotheque.h"
#include "Views/Browsing/MemoListes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr int nombreDePhotos = 100'000;

// The store of 100,000 analysed photos, filled once and closed.
struct Banc : BancDeVues::Partage<Banc> {
    MagasinTemporaire magasin;
    Banc()
    {
        (void)magasin.remplir(nombreDePhotos, PhotosAnalysees::photo);
        magasin.conteneur.reset();
    }
};

double millisecondes(const timespec& t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double processeurMs(clockid_t horloge)
{
    timespec t{};
    clock_gettime(horloge, &t);
    return millisecondes(t);
}

double mediane(std::vector<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    return valeurs.empty() ? 0 : valeurs[valeurs.size() / 2];
}

void BM_LireLaListeAPart(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const CoeursOccupes occupes;
    std::vector<double> premieres, processeurs, lecteurs;
    for (auto _ : state) {
        const double processus = processeurMs(CLOCK_PROCESS_CPUTIME_ID);
        const double principal = processeurMs(CLOCK_THREAD_CPUTIME_ID);
        QElapsedTimer chrono;
        chrono.start();
        double premieresMs = -1;
        {
            banc.magasin.rouvrir();
            Bibliotheque bibliotheque(banc.magasin.conteneur, Bibliotheque::Lecture::aPart);
            MemoListes memo(bibliotheque);
            QObject::connect(&bibliotheque, &Bibliotheque::premieresLues,
                [&] { premieresMs = double(chrono.nsecsElapsed()) / 1e6; });
            // The main loop waits as the program's does, taking no processor time from the readers.
            QEventLoop boucle;
            QObject::connect(&bibliotheque, &Bibliotheque::lue, &boucle, &QEventLoop::quit);
            if (!bibliotheque.estLue())
                boucle.exec();
            const double listeMs = double(chrono.nsecsElapsed()) / 1e6;
            state.SetIterationTime(listeMs / 1e3);
            const double processusMs = processeurMs(CLOCK_PROCESS_CPUTIME_ID) - processus;
            processeurs.push_back(processusMs);
            lecteurs.push_back(processusMs - (processeurMs(CLOCK_THREAD_CPUTIME_ID) - principal));
            premieres.push_back(premieresMs);
            state.PauseTiming();
            if (bibliotheque.photos().size() != nombreDePhotos || memo.statistiques().total != nombreDePhotos)
                state.SkipWithError("the list read apart is not the library");
        }
        banc.magasin.conteneur.reset();
        state.ResumeTiming();
    }
    state.counters["premieres_ms"] = mediane(premieres);
    state.counters["cpu_ms"] = mediane(processeurs);
    state.counters["cpu_lecteurs_ms"] = mediane(lecteurs);
    state.counters["coeurs_occupes"] = occupes.nombre();
}
BENCHMARK(BM_LireLaListeAPart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
