// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's visible list over 100,000 photos, with its item model following it:
// - a new search text (goal: under 100 ms), the first one of a scope apart (it reads every
//   photo's text once);
// - a sort by file name (goal: under 100 ms), the first one apart (it makes every name's key);
// - a caption keystroke with no search: the feed's delivery, the list and the model (goal: 1 ms);
// - the library counts after one photo's status changed (goal: one frame, 16 ms).
#include "BancsAvecQt.h"
#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

struct Banc {
    MagasinTemporaire magasin;
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<MemoListes> memo;
    std::unique_ptr<ModeleDeLaGrille> modele;
    EntreesDeLaListe entrees;

    Banc()
    {
        static const QStringList villes{QStringLiteral("Concarneau"), QStringLiteral("Brest"), QString()};
        magasin.remplir(nombreDePhotos, [](int i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
                QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
            photo->setTitre(QStringLiteral("Fishermen mending nets at dawn %1").arg(i));
            photo->setCaptionEN(
                QStringLiteral("Fishermen mend their nets on the quay before the boats leave, %1").arg(i));
            photo->setCity(villes[i % 3]);
            photo->setStatus(PhotoStatus(i % 6));
            photo->setTagsEN({QStringLiteral("harbour"), QStringLiteral("nets"), QStringLiteral("dawn")});
            photo->setEtiquettes({QStringLiteral("Port")});
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            return photo;
        });
        bibliotheque = std::make_unique<Bibliotheque>(magasin.conteneur);
        memo = std::make_unique<MemoListes>(*bibliotheque);
        modele = std::make_unique<ModeleDeLaGrille>(*memo);
        evaluer();
        (void)memo->statistiques();
    }

    // One evaluation of the main window.
    const ListeAffichee& evaluer()
    {
        memo->nouveauPassage();
        return memo->listeAffichee(entrees);
    }

    static Banc& partage()
    {
        static Banc banc;
        return banc;
    }
};

void BM_NouvelleRecherche(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.entrees = {};
    banc.evaluer();
    // The first search of a scope reads every photo's text; the next ones find it kept.
    QElapsedTimer chrono;
    chrono.start();
    banc.entrees.debouncedSearch = QStringLiteral("dawn");
    banc.evaluer();
    state.counters["premiere_ms"] = double(chrono.nsecsElapsed()) / 1e6;
    int tour = 0;
    for (auto _ : state) {
        banc.entrees.debouncedSearch = tour++ % 2 ? QStringLiteral("dawn 12") : QStringLiteral("dawn 4");
        benchmark::DoNotOptimize(banc.evaluer().ids.size());
    }
    state.counters["lignes"] = double(banc.modele->rowCount());
}
BENCHMARK(BM_NouvelleRecherche)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TriParNom(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.entrees = {};
    banc.evaluer();
    // The first sort by name makes every photo's name key; the next ones find them kept.
    QElapsedTimer chrono;
    chrono.start();
    banc.entrees.tri = TriGrille::nom;
    banc.evaluer();
    state.counters["premier_ms"] = double(chrono.nsecsElapsed()) / 1e6;
    int tour = 1;
    for (auto _ : state) {
        banc.entrees.triCroissant = tour++ % 2;
        benchmark::DoNotOptimize(banc.evaluer().ids.size());
    }
    state.counters["lignes"] = double(banc.modele->rowCount());
}
BENCHMARK(BM_TriParNom)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FrappeDansUneLegende(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.entrees = {};
    banc.entrees.tri = TriGrille::nom;
    banc.evaluer();
    const auto photo = banc.bibliotheque->photos().value(nombreDePhotos / 2);
    int marquees = 0;
    const auto connexion = QObject::connect(banc.modele.get(), &QAbstractItemModel::dataChanged, [&] { ++marquees; });
    const qint64 calculs = banc.memo->visiblesGardees().calculs() + banc.memo->statsGardees().calculs();
    QString legende = photo->captionEN();
    for (auto _ : state) {
        legende += u'a';
        photo->setCaptionEN(legende);
        QCoreApplication::processEvents();
        banc.evaluer();
        (void)banc.memo->statistiques();
    }
    QObject::disconnect(connexion);
    if (marquees != state.iterations())
        state.SkipWithError("the row was not marked at each keystroke");
    if (banc.memo->visiblesGardees().calculs() + banc.memo->statsGardees().calculs() != calculs)
        state.SkipWithError("a keystroke computed the list or the counts again");
}
BENCHMARK(BM_FrappeDansUneLegende)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ComptesApresUnStatut(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto photo = banc.bibliotheque->photos().value(nombreDePhotos / 3);
    int tour = 0;
    for (auto _ : state) {
        photo->setStatus(tour++ % 2 ? PhotoStatus::pret : PhotoStatus::exporte);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(banc.memo->statistiques().total);
    }
    if (banc.memo->statistiques().byStatus.value(QStringLiteral("exporte")) == 0)
        state.SkipWithError("no count");
}
BENCHMARK(BM_ComptesApresUnStatut)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return executerLesBancsAvecQt(argc, argv);
}
