// SPDX-License-Identifier: GPL-3.0-or-later
// The import panel and the export sheet as the user opens them: the program's main window over
// 100,000 analysed photos read from their store as at a start, offscreen, its start-up work ended
// and the window left a few seconds at rest (as the user finds it); then the menu's Ctrl+O item
// opens the import panel on the folder of the last import (3,000 photos), and a click on the bar's
// export button the export sheet over one selected photo, each until it has painted and the loop
// has been calm half a second (the stall watch's view). The first opening in the process is
// reported on its own (the benchmarks run in the order below; filter one alone for its first
// opening), the later ones after it. The modal panel holds the loop of the measure: it is closed
// 0.7 s after it showed, within the measure, so that a close over one frame shows in
// fin_des_tranches_ms (about 700 ms then); read tranche_cpu_max_ms and the stretches that
// PICTAVO_BANC_TRANCHES=1 prints for the opening itself.
// Goal: no stretch of the main thread over one frame (16 ms). Reported as JusquALaPeinture.h does.
// With PICTAVO_BANC_COEURS_OCCUPES=1 the cores the program may not use (taskset) are kept busy.
#include "BancDeVues.h"
#include "CoeursOccupes.h"
#include "FenetreDuProgrammeDeBanc.h"
#include "JusquALaPeinture.h"
#include "PhotosAnalysees.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/EtatDeLaBarre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Sheets/Export/EcritureSheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int calmeMs = 500;

struct Banc : BancDeVues::Partage<Banc>, FenetreDuProgrammeDeBanc {
    std::vector<QUuid> ids;
    QTemporaryDir photos;

    Banc()
    {
        ids = magasin.remplir(nombreDePhotos, PhotosAnalysees::photo);
        // The import panel opens in the folder of the last import: one of some thousands of photos.
        for (int i = 0; i < 3000; ++i) {
            QFile fichier(photos.filePath(QStringLiteral("IMG_%1.JPG").arg(i)));
            if (!fichier.open(QIODevice::WriteOnly))
                qFatal("Cannot write the folder of photos");
        }
        defauts.set(QStringLiteral("dossierDImport"), photos.path());
        ouvrirCommeLeProgramme();
        // The user meets the panel a few seconds after the start, not at once.
        attendreQue([] { return false; }, 3000);
        jusquALaPeinture::laisserLaFenetreAuRepos(*application);
    }

    // The menu's item of `raccourci` (the key itself is taken by the window's menu bar).
    QAction* commande(const QKeySequence& raccourci) const
    {
        for (QAction* action : application->findChildren<QAction*>())
            if (action->shortcut() == raccourci)
                return action;
        qFatal("The menus have no item for the key");
    }

    // The panel or sheet open now, if any.
    template <class T>
    static T* ouvert()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t != nullptr && t->isVisible())
                return t;
        return nullptr;
    }
};

// Measures `ouvrir` (a key or a click given at the next turn of the loop, which may run a modal
// loop of its own) until a `T` has painted and the loop has been calm; then `fermer` closes it.
template <class T>
MesureJusquALaPeinture mesurerLOuverture(
    Banc& banc, const std::function<void()>& ouvrir, const std::function<void(T&)>& fermer)
{
    jusquALaPeinture::laisserLaFenetreAuRepos(*banc.application);
    // Closed once the measure has seen its calm: a modal panel holds the loop of the measure.
    QTimer fermeture;
    fermeture.setInterval(20);
    QElapsedTimer depuis;
    QObject::connect(&fermeture, &QTimer::timeout, [&] {
        T* t = Banc::ouvert<T>();
        if (t == nullptr)
            return;
        if (!depuis.isValid())
            depuis.start();
        else if (depuis.elapsed() > calmeMs + 200) {
            fermeture.stop();
            fermer(*t);
        }
    });
    fermeture.start();
    const MesureJusquALaPeinture mesure
        = mesurerDepuisMaintenant([] { return static_cast<QWidget*>(Banc::ouvert<T>()); },
            [&] { QTimer::singleShot(0, ouvrir); }, [] { return Banc::ouvert<T>() != nullptr; }, 60'000, calmeMs);
    // A sheet does not hold the loop of the measure: it is closed after it (the window does it at
    // its next turn).
    if (T* t = Banc::ouvert<T>())
        fermer(*t);
    if (!Banc::attendreQue([] { return Banc::ouvert<T>() == nullptr; }, 10'000))
        qFatal("The panel or sheet did not close");
    return mesure;
}

void panneauDImport(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const CoeursOccupes occupes;
    MesuresDuBanc mesures(state);
    for (auto _ : state) {
        const MesureJusquALaPeinture mesure = mesurerLOuverture<QFileDialog>(
            banc, [&] { banc.commande(QKeySequence(Qt::CTRL | Qt::Key_O))->trigger(); },
            [](QFileDialog& panneau) { panneau.reject(); });
        QApplication::processEvents();
        if (!mesures.garder(mesure, "the import panel did not paint"))
            break;
    }
    mesures.rapporter();
    state.counters["coeurs_occupes"] = occupes.nombre();
}

void ficheDExport(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.contenu().etat().setSelection({banc.ids.front()});
    const CoeursOccupes occupes;
    MesuresDuBanc mesures(state);
    for (auto _ : state) {
        QAbstractButton* bouton = banc.contenu().travaux().barre().bouton(BoutonDeTravail::exporter);
        if (bouton == nullptr || !bouton->isEnabled()) {
            state.SkipWithError("the bar shows no export button");
            break;
        }
        const MesureJusquALaPeinture mesure = mesurerLOuverture<EcritureSheet>(
            banc, [bouton] { QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center()); },
            [](EcritureSheet& fiche) { fiche.reject(); });
        QApplication::processEvents();
        if (!mesures.garder(mesure, "the export sheet did not paint"))
            break;
    }
    mesures.rapporter();
    state.counters["coeurs_occupes"] = occupes.nombre();
}

void BM_PremierPanneauDImport(benchmark::State& state)
{
    panneauDImport(state);
}
void BM_PanneauDImportEnsuite(benchmark::State& state)
{
    panneauDImport(state);
}
void BM_PremiereFicheDExport(benchmark::State& state)
{
    ficheDExport(state);
}
void BM_FicheDExportEnsuite(benchmark::State& state)
{
    ficheDExport(state);
}

} // namespace

BENCHMARK(BM_PremierPanneauDImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PanneauDImportEnsuite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PremiereFicheDExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FicheDExportEnsuite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
