// SPDX-License-Identifier: GPL-3.0-or-later
// 100,000 analysed photos, read from their store as at a start, in the list model, shown in a list
// view; a background save changes 500 of them, the first among the rows shown: from the end of the
// save, the time until the view has painted their rows marked (`peinte_ms`), the main thread's
// longest stretch meanwhile and for a while after (`tranche_med_ms`, `tranche_max_ms`,
// `fin_des_tranches_ms`; goal: none over one frame, 16 ms) and the list's own share, from the
// feed's delivery to the last row marked (`liste_ms`). With PICTAVO_BANC_COEURS_OCCUPES=1 the cores
// the program may not use (taskset) are kept busy meanwhile.
#include "BancDeVues.h"
#include "CoeursOccupes.h"
#include "JusquALaPeinture.h"
#include "Library/ModeleDesPhotos.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "PhotosAnalysees.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int nombreDeChangements = 500;
// How long the loop is watched after the paint, for the stretches the save still causes.
constexpr int calmeMs = 300;

void BM_ListePrendUneSauvegardeDeFond(benchmark::State& state)
{
    QTemporaryDir dossier;
    auto conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store")));
    QList<QUuid> identifiants;
    {
        auto& contexte = conteneur->mainContext();
        for (int i = 0; i < nombreDePhotos; ++i) {
            auto photo = PhotosAnalysees::photo(i);
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            contexte.insert(photo);
            if (i % (nombreDePhotos / nombreDeChangements) == 0)
                identifiants.push_back(photo->identifier());
        }
        contexte.save();
    }
    // As at a start: the rows read from the file, what they keep out of memory not yet.
    conteneur.reset();
    conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store")));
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
    // The file names the rows show do not change with the titles: the view shows the save once it
    // has painted after the model marked every changed row (those in sight among them).
    QListView vue;
    vue.setUniformItemSizes(true);
    vue.setModel(&modele);
    vue.resize(400, 800);
    vue.show();
    const auto marquees = [&] { return lignesMarquees >= nombreDeChangements; };
    double partDeLaListe = 0;
    const QSet<QUuid> aChanger(identifiants.begin(), identifiants.end());

    const CoeursOccupes occupes;
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        const MesureJusquALaPeinture mesure = mesurerUneLivraisonJusquALaPeinture(
            vue,
            [&] {
                std::thread([&] {
                    auto fond = conteneur->nouveauContexte();
                    for (const auto& photo : fond->fetch<Photo>(aChanger))
                        photo->setTitre(QStringLiteral("Changed %1").arg(tour));
                    fond->save();
                }).join();
                ++tour;
                lignesMarquees = 0;
                chrono.start();
            },
            marquees, 10'000, calmeMs);
        if (!mesures.garder(mesure, "the list never took the save in"))
            break;
        partDeLaListe += double(finDeLaListe - debutDeLaListe) / 1e6;
    }
    mesures.rapporter();
    state.counters["liste_ms"] = benchmark::Counter(partDeLaListe / double(state.iterations()));
    state.counters["coeurs_occupes"] = occupes.nombre();
    if (modele.rowCount() != nombreDePhotos)
        state.SkipWithError("wrong count");
}
BENCHMARK(BM_ListePrendUneSauvegardeDeFond)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer(argc, argv);
}
