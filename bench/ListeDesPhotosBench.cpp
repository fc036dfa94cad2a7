// SPDX-License-Identifier: GPL-3.0-or-later
// 100,000 photos in the list model; a background save changes 500 of them: the time spent on the
// main thread from the end of the save until the list has marked their rows (goal: one frame,
// 16 ms).
#include "BancsAvecQt.h"
#include "Library/ModeleDesPhotos.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int nombreDeChangements = 500;

void BM_ListePrendUneSauvegardeDeFond(benchmark::State& state)
{
    QTemporaryDir dossier;
    auto conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store")));
    QList<QUuid> identifiants;
    {
        auto& contexte = conteneur->mainContext();
        for (int i = 0; i < nombreDePhotos; ++i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
                QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
            photo->setTitre(QStringLiteral("Fishermen mending nets at dawn %1").arg(i));
            photo->setCity(QStringLiteral("Concarneau"));
            photo->setTagsEN({QStringLiteral("harbour"), QStringLiteral("nets"), QStringLiteral("dawn")});
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            contexte.insert(photo);
            if (i % (nombreDePhotos / nombreDeChangements) == 0)
                identifiants.push_back(photo->identifier());
        }
        contexte.save();
    }
    Bibliotheque bibliotheque(conteneur);
    // The list's own share starts when the feed delivers (connected before the model, so called
    // first) and ends at the last row marked; the rest is the store's merge of the save.
    QElapsedTimer chrono;
    qint64 debutDeLaListe = 0, finDeLaListe = 0;
    QObject::connect(&conteneur->mainContext().changements(), &FluxDeChangements::recordsChanges,
        [&] { debutDeLaListe = chrono.nsecsElapsed(); });
    ModeleDesPhotos modele(bibliotheque);
    int lignesMarquees = 0;
    QObject::connect(&modele, &QAbstractItemModel::dataChanged, [&](const QModelIndex& debut, const QModelIndex& fin) {
        lignesMarquees += fin.row() - debut.row() + 1;
        finDeLaListe = chrono.nsecsElapsed();
    });
    double partDeLaListe = 0;
    const QSet<QUuid> aChanger(identifiants.begin(), identifiants.end());

    int tour = 0;
    for (auto _ : state) {
        std::thread([&] {
            auto fond = conteneur->nouveauContexte();
            for (const auto& photo : fond->fetch<Photo>(aChanger))
                photo->setTitre(QStringLiteral("Changed %1").arg(tour));
            fond->save();
        }).join();
        ++tour;
        lignesMarquees = 0;
        chrono.start();
        while (lignesMarquees < nombreDeChangements && !chrono.hasExpired(10'000))
            QCoreApplication::processEvents();
        state.SetIterationTime(double(chrono.nsecsElapsed()) / 1e9);
        partDeLaListe += double(finDeLaListe - debutDeLaListe) / 1e6;
        if (lignesMarquees < nombreDeChangements) {
            state.SkipWithError("the list never took the save in");
            break;
        }
    }
    state.counters["liste_ms"] = benchmark::Counter(partDeLaListe / double(state.iterations()));
    if (modele.rowCount() != nombreDePhotos)
        state.SkipWithError("wrong count");
}
BENCHMARK(BM_ListePrendUneSauvegardeDeFond)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return executerLesBancsAvecQt(argc, argv);
}
