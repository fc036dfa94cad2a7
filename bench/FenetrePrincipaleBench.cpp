// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over 100,000 photos in a real store, offscreen, 1600 × 1000:
// - the first paint of the whole window after the store is open and its photo list read (goal:
//   under 1 s), reported beside the time that list took to read;
// - a selection change of the grid with the inspector following, with the window's repaint of
//   what changed (goal: one frame, 16 ms);
// - scrolling the grid by a full screen, with its repaint (goal: 16 ms);
// - painting the whole window alone (reported).
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/PVAccount.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Threads/Horloge.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int nombreDePhotos = 100'000;

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    std::vector<QUuid> ids;
    double premierAffichageMs = 0;
    double lectureDeLaBibliothequeMs = 0;
    QImage ecran;

    void peindre() { fenetre->render(&ecran); }
    // The screen update that follows a change: the dirty parts of the window repainted into its
    // backing store at once (the platform would ask for it on its next frame).
    void mettreAJour()
    {
        QCoreApplication::processEvents();
        QEvent demande(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(fenetre->windowHandle(), &demande);
    }

    Banc()
    {
        ids = magasin.remplir(nombreDePhotos, [](int i) {
            auto photo = BancDeVues::photo(i);
            if (i % 10 == 0)
                photo->setEtiquettes({QStringLiteral("Port %1").arg(i % 40)});
            return photo;
        });
        QElapsedTimer chrono;
        chrono.start();
        ouvrirLaBibliotheque();
        lectureDeLaBibliothequeMs = double(chrono.nsecsElapsed()) / 1e6;
        chrono.restart();
        montrer();
        QCoreApplication::processEvents();
        ecran = QImage(fenetre->size(), QImage::Format_ARGB32_Premultiplied);
        peindre();
        premierAffichageMs = double(chrono.nsecsElapsed()) / 1e6;
    }
};

BENCHMARK(BancDeVues::premierAffichage<Banc>)->Name("BM_PremierAffichage")->Iterations(1);

// What reading the photo list took before the first paint above (the start's share, not the
// window's).
void BM_LectureDeLaBibliotheque(benchmark::State& state)
{
    const double ms = Banc::partage().lectureDeLaBibliothequeMs;
    for (auto _ : state)
        benchmark::DoNotOptimize(ms);
    state.SetLabel("lecture de la liste " + std::to_string(ms) + " ms");
}
BENCHMARK(BM_LectureDeLaBibliotheque)->Iterations(1);

void BM_ChangerLaSelection(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto& liste = banc.fenetre->panneauDeLaGrille().modele().liste();
    int tour = 0;
    for (auto _ : state) {
        banc.fenetre->etat().setSelection({liste.ids[tour++ % 12]});
        banc.mettreAJour();
    }
}
BENCHMARK(BM_ChangerLaSelection)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_DefilerDUnEcran(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& grille = banc.fenetre->panneauDeLaGrille().grille();
    auto& zone = grille.zone();
    for (auto _ : state) {
        double haut = zone.haut() + grille.viewport()->height();
        if (haut > 200'000)
            haut = 0;
        zone.placerLeHaut(haut);
        banc.mettreAJour();
    }
}
BENCHMARK(BM_DefilerDUnEcran)->Unit(benchmark::kMillisecond)->Iterations(50);

// The share of the figures above that painting the whole window takes, for comparison.
void BM_PeindreLaFenetre(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    for (auto _ : state)
        banc.peindre();
}
BENCHMARK(BM_PeindreLaFenetre)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
