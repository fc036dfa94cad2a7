// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping 100,000 photos in step with their files, over a real store and real files:
// - the presence check of every photo (100 files gone since the last look, or back): its total
//   time, and the longest the main thread went without turning meanwhile (goal: never over
//   16 ms; the one save of the changed rows, a commit of the store, counts in it);
// - the stale-thumbnail sweep over every photo: its total time until the refresh ended, and the
//   longest the main thread went without turning meanwhile (goal: never over 16 ms);
// - the inspector following a selection change of the main window, from the change to the
//   inspector showing the photo (goal: 16 ms).
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/Suivi/SuiviDesFichiers.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/Horloge.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int nombreDePhotos = 100'000;

// The clock of the checks' 5 s gate, moved on by hand between two checks.
class HorlogeDuBanc final : public Horloge {
public:
    Instant maintenant() const override { return instant; }
    Alarme programmer(Duree duree, std::function<void()> reveil) override
    {
        return Horloge::systeme().programmer(duree, std::move(reveil));
    }
    Instant instant{};
};

// The benchmarks' window surroundings over files that exist, with a clock the benchmark moves.
struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    QTemporaryDir fichiers;
    HorlogeDuBanc horloge;
    std::vector<QUuid> ids;
    // The window's state alone, for the presence check: what the check itself costs the main
    // thread, apart from the window's own evaluation of the changes.
    std::unique_ptr<RootView> etat;
    std::unique_ptr<SuiviDesFichiers> suivi;

    Banc()
    {
        ids = magasin.remplir(nombreDePhotos, [this](int i) {
            const QString nom = QStringLiteral("IMG_%1.JPG").arg(i);
            const QString chemin = fichiers.filePath(nom);
            QFile(chemin).open(QIODevice::WriteOnly);
            auto photo = std::make_shared<Photo>(nom, chemin, QStringLiteral("jpg"));
            photo->setPixelWidth(3000);
            photo->setPixelHeight(2000);
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            return photo;
        });
        bibliotheque = std::make_unique<Bibliotheque>(magasin.conteneur);
        etat = std::make_unique<RootView>(*bibliotheque, settings, compte, defauts, horloge);
        suivi = std::make_unique<SuiviDesFichiers>(*etat, magasin.conteneur->mainContext(), horloge);
    }

    // The window goes before the clock it was given.
    ~Banc() { fenetre.reset(); }

    FenetrePrincipale& laFenetre()
    {
        if (!fenetre) {
            fenetre = std::make_unique<FenetrePrincipale>(
                EnvironnementDeLaFenetre{*bibliotheque, magasin.conteneur->mainContext(), settings, compte, defauts,
                    etiquettes, horloge, [](const QString&) {}, std::nullopt});
            fenetre->resize(1600, 1000);
            QCoreApplication::processEvents();
        }
        return *fenetre;
    }
};

// Runs the main loop until `fini`, noting the longest gap between two of its turns (a queued call
// that queues itself again).
template <class Condition>
double tournerJusquA(Condition fini)
{
    QElapsedTimer chrono;
    chrono.start();
    qint64 dernier = 0;
    qint64 plusLong = 0;
    bool encore = true;
    std::function<void()> battement = [&] {
        const qint64 maintenant = chrono.nsecsElapsed();
        plusLong = std::max(plusLong, maintenant - dernier);
        dernier = maintenant;
        if (encore)
            FilPrincipal::plusTard(battement);
    };
    FilPrincipal::plusTard(battement);
    while (!fini())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    encore = false;
    QCoreApplication::processEvents();
    return double(plusLong) / 1e6;
}

void BM_ControleDePresence(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& suivi = *banc.suivi;
    int controles = 0;
    QObject::connect(&suivi, &SuiviDesFichiers::presenceControlee, [&controles] { ++controles; });
    double blocage = 0;
    double appel = 0;
    int tour = 0;
    // A first check outside the figures: the worker's store connection and the first reads.
    banc.horloge.instant += std::chrono::seconds(6);
    suivi.controlerLaPresence();
    const double premier = tournerJusquA([&] { return controles > 0; });
    for (auto _ : state) {
        // 100 files of the library go away, or come back.
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) {
            const QString chemin = banc.fichiers.filePath(QStringLiteral("IMG_%1.JPG").arg(i * 997));
            if (tour % 2 == 0)
                QFile::remove(chemin);
            else
                QFile(chemin).open(QIODevice::WriteOnly);
        }
        ++tour;
        banc.horloge.instant += std::chrono::seconds(6);
        const int avant = controles;
        state.ResumeTiming();
        QElapsedTimer chrono;
        chrono.start();
        suivi.controlerLaPresence();
        appel = std::max(appel, double(chrono.nsecsElapsed()) / 1e6);
        blocage = std::max(blocage, tournerJusquA([&] { return controles > avant; }));
    }
    state.counters["premier_blocage_ms"] = premier;
    state.counters["appel_ms"] = appel;
    state.counters["blocage_max_ms"] = std::max(blocage, appel);
}
BENCHMARK(BM_ControleDePresence)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void BM_BalayageDesVignettes(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& suivi = *banc.suivi;
    int balayages = 0;
    QObject::connect(&suivi, &SuiviDesFichiers::vignettesRafraichies, [&balayages] { ++balayages; });
    double blocage = 0;
    double appel = 0;
    for (auto _ : state) {
        state.PauseTiming();
        banc.horloge.instant += std::chrono::seconds(11);
        const int avant = balayages;
        state.ResumeTiming();
        QElapsedTimer chrono;
        chrono.start();
        suivi.balayerLesVignettes();
        appel = std::max(appel, double(chrono.nsecsElapsed()) / 1e6);
        blocage = std::max(blocage, tournerJusquA([&] { return balayages > avant; }));
    }
    state.counters["appel_ms"] = appel;
    state.counters["blocage_max_ms"] = std::max(blocage, appel);
}
BENCHMARK(BM_BalayageDesVignettes)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void BM_SuiviDuPanneau(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& fenetre = banc.laFenetre();
    auto& etat = fenetre.etat();
    int tour = 0;
    for (auto _ : state) {
        const QUuid id = banc.ids[size_t(tour++ * 7919 % nombreDePhotos)];
        etat.setSelection({id});
        // The loop drains the change, sleeps, and the inspector follows.
        QEventLoop boucle;
        QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &boucle,
            [&boucle] { FilPrincipal::plusTard([&boucle] { boucle.quit(); }); }, Qt::SingleShotConnection);
        boucle.exec();
        while (fenetre.inspecteur().photos().size() != 1 || fenetre.inspecteur().photos().front()->identifier() != id)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SuiviDuPanneau)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
