// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting and searching in the main window over 100,000 photos in a real store, offscreen,
// 1600 × 1000, from the change of the window's state to the grid painted with the new list:
// - a sort by file name, from the import order (the name keys already made; goal: 16 ms on the
//   main thread);
// - a new search text, as the search field applies it (goal: 16 ms on the main thread);
// - the first text typed in the search field for a scope whose texts are not kept yet, from the
//   keystroke through the field's wait of 0.22 s (goal: 16 ms at most at a time on the main
//   thread);
// - a text prolonged by one character at each turn, as typed (goal: 16 ms on the main thread).
// Each reports the wall time to the painted grid (the benchmark's time), the process's CPU time,
// the main thread's CPU time and its longest stretch without a return to the event loop. The paint
// is the window's update of what changed (the grid and its bar), as the program makes it; the state
// a measure starts from is painted before the measure.
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "ListeMontree.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr int nombreDePhotos = 100'000;

double horlogeMs(clockid_t horloge)
{
    timespec t{};
    clock_gettime(horloge, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What one change cost: wall time to the painted grid, CPU of the process and of the main thread,
// and the main thread's longest turn of the event loop.
struct Mesure {
    double mur = 0;
    double cpu = 0;
    double principal = 0;
    double plusLongTour = 0;
};

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    Banc()
    {
        // The cameras' numbers do not follow the imports: the order of names is another order.
        magasin.remplir(nombreDePhotos, [](int i) {
            const QString nom = QStringLiteral("IMG_%1.JPG").arg(qint64(i) * 7919 % nombreDePhotos);
            auto photo = std::make_shared<Photo>(
                nom, QStringLiteral("/home/photographe/Photos/") + nom, QStringLiteral("jpg"));
            photo->setPixelWidth(i % 7 == 3 ? 2000 : 3000);
            photo->setPixelHeight(i % 7 == 3 ? 3000 : 2000);
            photo->setCaptionFR(QStringLiteral("Pêcheurs réparant leurs filets à l'aube %1").arg(i));
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            return photo;
        });
        UserDefaults::setStandard(&defauts);
        // Wakes a wait for events at least every 20 ms, so that the waits read their guard.
        reveil.start(20);
        ouvrir();
        QCoreApplication::processEvents();
        attendreLaListe();
    }
    ~Banc() { UserDefaults::setStandard(nullptr); }

    RootView& etat() const { return fenetre->etat(); }

    QTimer reveil;

    // One round of the event loop (what it had ready, dispatched once), waiting for an event when
    // `attendre`: its CPU time is one stretch without a return to the event loop. (A call with a
    // maximal time would turn the loop for up to that time and count many rounds as one.)
    static void unTour(bool attendre, double* plusLongTour)
    {
        const double avant = horlogeMs(CLOCK_THREAD_CPUTIME_ID);
        QCoreApplication::processEvents(attendre ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        if (plusLongTour)
            *plusLongTour = std::max(*plusLongTour, horlogeMs(CLOCK_THREAD_CPUTIME_ID) - avant);
    }

    // The window's update of what changed, as the update it posts to itself makes it: the widgets
    // marked for repainting are painted, the others are not (a whole-window repaint would count
    // widgets that a sort or a search leaves alone).
    void peindre() const
    {
        QEvent demande(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(fenetre.get(), &demande);
    }

    // The list of the window's state shown and painted, outside a measure: the next measure then
    // counts no paint left over from this state.
    void attendreEtPeindre()
    {
        attendreLaListe();
        peindre();
    }

    // Runs `changer` (a change of the window's state), then the event loop until the grid shows
    // the list of the new state, then the screen update that paints it.
    template <class Changer, class Attente>
    Mesure mesurer(Changer&& changer, Attente&& attente)
    {
        Mesure mesure;
        QElapsedTimer chrono;
        chrono.start();
        const double cpu = horlogeMs(CLOCK_PROCESS_CPUTIME_ID);
        const double debut = horlogeMs(CLOCK_THREAD_CPUTIME_ID);
        changer();
        mesure.plusLongTour = horlogeMs(CLOCK_THREAD_CPUTIME_ID) - debut;
        attente(&mesure.plusLongTour);
        attendreLaListe(&mesure.plusLongTour);
        const double avantLaPeinture = horlogeMs(CLOCK_THREAD_CPUTIME_ID);
        peindre();
        const double fin = horlogeMs(CLOCK_THREAD_CPUTIME_ID);
        mesure.plusLongTour = std::max(mesure.plusLongTour, fin - avantLaPeinture);
        mesure.mur = double(chrono.nsecsElapsed()) / 1e6;
        mesure.cpu = horlogeMs(CLOCK_PROCESS_CPUTIME_ID) - cpu;
        mesure.principal = fin - debut;
        return mesure;
    }

    // Turns the event loop until the search field's text applies.
    void attendreLeTexte(const QString& texte, double* plusLongTour = nullptr)
    {
        const QDeadlineTimer limite(120'000);
        while (etat().debouncedSearch() != texte && !limite.hasExpired())
            unTour(true, plusLongTour);
    }

    void attendreLaListe(double* plusLongTour = nullptr)
    {
        // A guard against a list that never comes, not a measure of its speed.
        const QDeadlineTimer limite(120'000);
        do {
            unTour(false, plusLongTour);
            if (listeMontree(*fenetre))
                return;
            unTour(true, plusLongTour);
        } while (!limite.hasExpired());
    }
};

// Reports the means of `mesures` beside the wall time the benchmark gives.
void rapporter(benchmark::State& state, const Mesure& total, const Mesure& pire)
{
    const double n = double(state.iterations());
    state.counters["cpu_ms"] = total.cpu / n;
    state.counters["principal_ms"] = total.principal / n;
    state.counters["plus_long_tour_ms"] = pire.plusLongTour;
    state.counters["lignes"] = double(Banc::partage().fenetre->panneauDeLaGrille().modele().rowCount());
}

template <class Changer>
void iteration(benchmark::State& state, Mesure& total, Mesure& pire, Changer&& changer);

template <class Changer, class Attente>
void iteration(benchmark::State& state, Mesure& total, Mesure& pire, Changer&& changer, Attente&& attente)
{
    const Mesure mesure = Banc::partage().mesurer(changer, attente);
    state.SetIterationTime(mesure.mur / 1e3);
    total.mur += mesure.mur;
    total.cpu += mesure.cpu;
    total.principal += mesure.principal;
    pire.plusLongTour = std::max(pire.plusLongTour, mesure.plusLongTour);
}

template <class Changer>
void iteration(benchmark::State& state, Mesure& total, Mesure& pire, Changer&& changer)
{
    iteration(state, total, pire, changer, [](double*) {});
}

void BM_TrierParNom(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    RootView& etat = banc.etat();
    etat.setDebouncedSearch({});
    // The name keys of every photo made once, as the first sort by name makes them.
    etat.setTri(TriGrille::nom);
    banc.attendreEtPeindre();
    Mesure total;
    Mesure pire;
    bool croissant = false;
    for (auto _ : state) {
        state.PauseTiming();
        etat.setTri(TriGrille::importe);
        banc.attendreEtPeindre();
        croissant = !croissant;
        etat.setTriCroissant(croissant);
        banc.attendreEtPeindre();
        state.ResumeTiming();
        iteration(state, total, pire, [&] { etat.setTri(TriGrille::nom); });
    }
    rapporter(state, total, pire);
}
BENCHMARK(BM_TrierParNom)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The window in import order searching every field, the scope's texts kept as its first search
// keeps them.
RootView& rechercheDansTout(Banc& banc)
{
    RootView& etat = banc.etat();
    etat.setTri(TriGrille::importe);
    etat.setPorteeRecherche(PorteeDeRecherche::tout);
    etat.setDebouncedSearch(QStringLiteral("aube"));
    banc.attendreEtPeindre();
    return etat;
}

void BM_NouvelleRecherche(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    RootView& etat = rechercheDansTout(banc);
    Mesure total;
    Mesure pire;
    int tour = 0;
    for (auto _ : state) {
        const QString texte = tour++ % 2 ? QStringLiteral("aube 12") : QStringLiteral("aube 4");
        iteration(state, total, pire, [&] { etat.setDebouncedSearch(texte); });
    }
    rapporter(state, total, pire);
}
BENCHMARK(BM_NouvelleRecherche)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// A text typed in the search field over photos whose texts in the scope are not read yet: from the
// keystroke, through the field's wait, to the grid painted.
void BM_PremiereRechercheDUnePortee(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    RootView& etat = banc.etat();
    etat.setTri(TriGrille::importe);
    etat.setSearchText({});
    etat.setDebouncedSearch({});
    banc.attendreEtPeindre();
    Mesure total;
    Mesure pire;
    int tour = 0;
    for (auto _ : state) {
        // Another scope at each turn: its texts were dropped when the previous one was searched.
        state.PauseTiming();
        etat.setSearchText({});
        etat.setDebouncedSearch({});
        banc.attendreEtPeindre();
        etat.setPorteeRecherche(tour++ % 2 ? PorteeDeRecherche::tout : PorteeDeRecherche::legende);
        banc.attendreEtPeindre();
        state.ResumeTiming();
        const QString texte = QStringLiteral("aube 4");
        iteration(
            state, total, pire, [&] { etat.setSearchText(texte); },
            [&](double* plusLongTour) { banc.attendreLeTexte(texte, plusLongTour); });
    }
    rapporter(state, total, pire);
}
BENCHMARK(BM_PremiereRechercheDUnePortee)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

// A text that one more character prolongs at each turn, as typed (the scope's texts kept).
void BM_RechercheQuiSAllonge(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    RootView& etat = rechercheDansTout(banc);
    Mesure total;
    Mesure pire;
    const QString textes[] = {QStringLiteral("a"), QStringLiteral("au"), QStringLiteral("aub"), QStringLiteral("aube"),
        QStringLiteral("aube "), QStringLiteral("aube 1"), QStringLiteral("aube 12"), QStringLiteral("aube 123")};
    int tour = 0;
    for (auto _ : state) {
        const QString& texte = textes[tour++ % std::size(textes)];
        iteration(state, total, pire, [&] { etat.setDebouncedSearch(texte); });
    }
    rapporter(state, total, pire);
}
BENCHMARK(BM_RechercheQuiSAllonge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(16);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
