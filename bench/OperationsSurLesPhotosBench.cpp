// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's undoable operations over 100,000 analysed photos in a real store, offscreen:
// - removing an import batch of 10,000 photos from the library, all selected under the batch's
//   filter, then undoing it: each from the call until the grid has painted the result and the loop
//   has been calm half a second, as the program's stall watch sees it (goals: painted within
//   0.5 s, no stretch of the main thread over one frame, 16 ms);
// - putting a tag on 10,000 photos, then taking it off (reported), with the turn of the event loop
//   after the save in which the grid's model and the left column's counts take the change.
// With PICTAVO_BANC_COEURS_OCCUPES=1 the cores the program may not use are kept busy meanwhile.
#include "BancDeVues.h"
#include "CoeursOccupes.h"
#include "FenetreDeBanc.h"
#include "JusquALaPeinture.h"
#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "PhotosAnalysees.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Operations/OperationsSurLesPhotos.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int nombreTouche = 10'000;
constexpr int premierDuLot = nombreDePhotos / 2;
// Long enough after the paint for the saves and deliveries that follow it.
constexpr int calmeMs = 500;
const QString lot = QStringLiteral("Arrivage du 12 juin");

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    std::vector<QUuid> ids;

    Banc()
    {
        ids = magasin.remplir(nombreDePhotos, [](int i) {
            auto photo = PhotosAnalysees::photo(i);
            photo->setImportBatchName(
                i >= premierDuLot && i < premierDuLot + nombreTouche ? lot : QStringLiteral("Arrivage %1").arg(i / 5000));
            if (i % 10 == 0)
                photo->setEtiquettes({QStringLiteral("Port %1").arg(i % 40)});
            return photo;
        });
        // As at a start: the photos read from the file, what they keep out of memory not yet.
        magasin.rouvrir();
        ouvrirEnFrancais();
    }
    ~Banc() { UserDefaults::setStandard(nullptr); }

    // The import batch of 10,000 photos, in a row in the middle of the library.
    QList<std::shared_ptr<Photo>> unDixieme() const
    {
        return bibliotheque->photos().mid(nombreDePhotos - premierDuLot - nombreTouche, nombreTouche);
    }

    // The turn after a save: the feeds delivered, the window evaluated, the grid's rows changed.
    double suivre()
    {
        QElapsedTimer chrono;
        chrono.start();
        QCoreApplication::processEvents();
        return double(chrono.nsecsElapsed()) / 1e6;
    }

    [[nodiscard]] qsizetype lignes() const { return fenetre->panneauDeLaGrille().modele().rowCount(); }
};

void rapporter(benchmark::State& state, const char* nom, const QList<double>& ms)
{
    state.counters[nom] = ms.isEmpty() ? 0 : *std::max_element(ms.cbegin(), ms.cend());
}

// The batch's filter, its photos all selected, as Select All leaves them.
void choisirLeLot(Banc& banc)
{
    banc.fenetre->etat().setFilter(LibraryFilter::batch(lot));
    QSet<QUuid> selection;
    for (const auto& photo : banc.unDixieme())
        selection.insert(photo->identifier());
    banc.fenetre->etat().setSelection(selection);
    jusquALaPeinture::laisserLaFenetreAuRepos(*banc.fenetre);
}

void rapporterLesDeux(benchmark::State& state, const std::vector<MesureJusquALaPeinture>& mesures, const char* prefixe)
{
    double peinte = 0, tranche = 0, processeur = 0, fin = 0;
    for (const auto& m : mesures) {
        peinte = std::max(peinte, m.peinteMs);
        tranche = std::max(tranche, m.plusLongueTrancheMs);
        processeur = std::max(processeur, m.plusLongueTrancheProcesseurMs);
        fin = std::max(fin, m.finDesTranchesMs);
    }
    state.counters[std::string(prefixe) + "_peinte_max_ms"] = peinte;
    state.counters[std::string(prefixe) + "_tranche_max_ms"] = tranche;
    // A stretch much longer than its processor time waited for a core, not for the program.
    state.counters[std::string(prefixe) + "_tranche_cpu_max_ms"] = processeur;
    state.counters[std::string(prefixe) + "_fin_des_tranches_max_ms"] = fin;
    // An undo asked while the removal's work still runs waits for it: the median shows the undo's own.
    std::vector<double> peintes;
    for (const auto& m : mesures)
        peintes.push_back(m.peinteMs);
    std::sort(peintes.begin(), peintes.end());
    if (!peintes.empty())
        state.counters[std::string(prefixe) + "_peinte_mediane_ms"] = peintes[peintes.size() / 2];
}

void BM_RetirerDixMillePuisAnnuler(benchmark::State& state)
{
    const CoeursOccupes occupes;
    Banc& banc = Banc::partage();
    std::vector<MesureJusquALaPeinture> retraits, annulations;
    for (auto _ : state) {
        choisirLeLot(banc);
        const auto photos = banc.unDixieme();
        // The batch gone, the filter back on the whole library.
        const auto retrait = mesurerJusquALaPeinture(
            *banc.fenetre, [&] { banc.fenetre->operations().retirerLesPhotos(photos); },
            [&] { return banc.lignes() == nombreDePhotos - nombreTouche; }, 60'000, calmeMs);
        const auto annulation = mesurerJusquALaPeinture(
            *banc.fenetre, [&] { banc.fenetre->annulations().undo(); },
            [&] { return banc.lignes() == nombreDePhotos; }, 60'000, calmeMs);
        if (!retrait.reussie || !annulation.reussie) {
            state.SkipWithError("the grid did not show the removal or its undo");
            break;
        }
        state.SetIterationTime((std::max(retrait.peinteMs, retrait.finDesTranchesMs)
                                   + std::max(annulation.peinteMs, annulation.finDesTranchesMs))
            / 1e3);
        retraits.push_back(retrait);
        annulations.push_back(annulation);
    }
    rapporterLesDeux(state, retraits, "retrait");
    rapporterLesDeux(state, annulations, "annulation");
    state.counters["lignes"] = double(banc.lignes());
}
BENCHMARK(BM_RetirerDixMillePuisAnnuler)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_EtiqueterDixMille(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    QList<QUuid> ids;
    for (const auto& photo : banc.unDixieme())
        ids << photo->identifier();
    QList<double> pose, suiviPose, retrait, suiviRetrait;
    for (auto _ : state) {
        QElapsedTimer chrono;
        chrono.start();
        banc.fenetre->operations().etiqueter(ids, QStringLiteral("Sélection"), true);
        pose << double(chrono.nsecsElapsed()) / 1e6;
        suiviPose << banc.suivre();
        chrono.restart();
        banc.fenetre->operations().etiqueter(ids, QStringLiteral("Sélection"), false);
        retrait << double(chrono.nsecsElapsed()) / 1e6;
        suiviRetrait << banc.suivre();
    }
    rapporter(state, "pose_ms", pose);
    rapporter(state, "retrait_ms", retrait);
    rapporter(state, "suivi_pose_ms", suiviPose);
    rapporter(state, "suivi_retrait_ms", suiviRetrait);
}
BENCHMARK(BM_EtiqueterDixMille)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
