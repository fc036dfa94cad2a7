// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar after a Select All over 100,000 photos, offscreen:
// - the menu model of both command sets and the states of every action, from the publication of
//   the new records to the last action updated (goal: under 16 ms on the main thread);
// - the items of the "Ouvrir avec" submenu made for the 100,000 files when it first opens after
//   a change of the selection (reported; later openings reuse them).
#include "BancDeVues.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/MainWindow/PublicationDesActions.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Settings/MisesAJour.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Threads/Horloge.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

struct Banc {
    QTemporaryDir dossier;
    UserDefaults defauts{dossier.filePath(QStringLiteral("defaults.json"))};
    AppSettings settings{defauts, {QStringLiteral("fr-FR")}};
    std::unique_ptr<MisesAJour> misesAJour;
    PublicationDesActions publication;
    std::unique_ptr<BarreDesMenus> barre;
    ActionsSurLaSelection tout;
    ActionsSurLaSelection toutSaufUne;
    ActionsSurLaSelection rien;
    ActionsDuTravail travail;

    Banc()
    {
        Actualiseur::Configuration c;
        c.flux = QUrl(QStringLiteral("https://127.0.0.1:1/flux.xml"));
        c.defaults = &defauts;
        c.appImage = dossier.filePath(QStringLiteral("pas-d-appimage"));
        misesAJour = std::make_unique<MisesAJour>(c);
        barre = std::make_unique<BarreDesMenus>(publication, *misesAJour, settings);
        tout.nombre = nombreDePhotos;
        tout.fichiers.reserve(nombreDePhotos);
        for (int i = 0; i < nombreDePhotos; ++i)
            tout.fichiers << QUrl::fromLocalFile(QStringLiteral("/photos/lot-%1/IMG_%2.JPG").arg(i / 1000).arg(i));
        for (auto* f :
            {&tout.toutDeselectionner, &tout.afficherDansLeFinder, &tout.renommer, &tout.effacer, &tout.retirer})
            *f = [] {};
        toutSaufUne = tout;
        toutSaufUne.nombre -= 1;
        toutSaufUne.fichiers.removeLast();
        travail.exportPossible = true;
        travail.analysePossible = true;
        travail.tri = TriGrille::prise;
        travail.croissant = true;
    }
};

Banc& banc()
{
    static Banc* b = new Banc; // kept to the end of the process, like the window
    return *b;
}

// Select All, then nothing selected, in turn: each publication changes every title with a count
// and every enabled state of the selection's items.
void BM_EtatsDesActionsApresToutSelectionner(benchmark::State& etat)
{
    Banc& b = banc();
    bool plein = false;
    for (auto _ : etat) {
        plein = !plein;
        b.publication.publier(plein ? b.tout : b.rien, b.travail);
        benchmark::DoNotOptimize(b.barre->action(CommandesDeLaSelection::Commande::renommer)->text());
    }
    etat.counters["photos"] = nombreDePhotos;
}
BENCHMARK(BM_EtatsDesActionsApresToutSelectionner)->Unit(benchmark::kMillisecond);

void BM_OuvrirAvecPourToutesLesPhotos(benchmark::State& etat)
{
    Banc& b = banc();
    bool plein = false;
    for (auto _ : etat) {
        etat.PauseTiming();
        plein = !plein;
        b.publication.publier(plein ? b.tout : b.toutSaufUne, b.travail);
        etat.ResumeTiming();
        benchmark::DoNotOptimize(b.barre->preparerOuvrirAvec());
    }
}
BENCHMARK(BM_OuvrirAvecPourToutesLesPhotos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer(argc, argv);
}
