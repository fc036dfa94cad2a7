// SPDX-License-Identifier: GPL-3.0-or-later
// The application's window as the program makes it, over 100,000 analysed photos in a real store,
// offscreen:
// - the first paint of the whole window as the start gives it, from the store's opening: the
//   photo list set to read on its own thread, the window made, shown and painted over its empty
//   grid (goal: under 1 s); every iteration and repetition opens and paints again, reported beside
//   the time until the list has come and the window is painted with it, and the main thread's
//   share of that (the language passes of a first launch over the library start then);
// - a selection change of the grid with the inspector following, with the window's repaint of
//   what changed (goal: one frame, 16 ms);
// - scrolling the grid by a full screen among photos whose thumbnails are in memory, with its
//   repaint (goal: 16 ms);
// - a background context's save of 500 photos, changed or new, timed from its delivery to the
//   main thread until the window has painted it: the grid's rows and the left column's counts
//   (goal: no stretch of the main thread over 16 ms);
// - painting the whole window alone (reported).
#include "BancDeVues.h"
#include "FenetreDuProgrammeDeBanc.h"
#include "JusquALaPeinture.h"
#include "Library/Ouverture/MigrationsDeLangue.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "MagasinTemporaire.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "PhotosAnalysees.h"
#include "Service/PVAccount.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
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

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <time.h>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int enMemoire = 2'000;
// How long the loop is watched once the whole list is painted, for the stretches the start still
// causes after it (fin_des_tranches_ms), as the program's stall watch sees them.
constexpr int calmeApresLaListeMs = 500;

struct Banc : BancDeVues::Partage<Banc>, FenetreDuProgrammeDeBanc {
    std::vector<QUuid> ids;
    // From the opening to the window painted with its first photos, then with the whole list.
    MesureJusquALaPeinture premieres;
    MesureJusquALaPeinture liste;
    // The thumbnails in memory.
    int gardees = 0;
    // The next photo number of the photos a background save adds.
    int suivantes = nombreDePhotos;
    QImage ecran;

    [[nodiscard]] FenetrePrincipale& principale() const { return contenu(); }
    void peindre() { application->render(&ecran); }
    // The screen update that follows a change: the dirty parts of the window repainted into its
    // backing store at once, as the widgets ask for it (an update request to the window's platform
    // window instead would repaint the whole window: it marks it all dirty first).
    void mettreAJour()
    {
        QCoreApplication::processEvents();
        QEvent demande(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(application.get(), &demande);
    }

    Banc()
    {
        ids = magasin.remplir(nombreDePhotos, [](int i) {
            auto photo = PhotosAnalysees::photo(i);
            if (i % 10 == 0)
                photo->setEtiquettes({QStringLiteral("Port %1").arg(i % 40)});
            return photo;
        });
        UserDefaults::setStandard(&defauts);
        demarrer();
        attendreLaListe();
        // The other benchmarks time a window at rest, whichever ran before.
        attendreLesPasses();
        // The thumbnails of the first photos of the grid in memory, as a returning user has them
        // (as many as the cache keeps at the size of a cell), from the last to the first so that
        // the cache's limits drop the last ones.
        QImage vignette(240, 160, QImage::Format_RGB32);
        vignette.fill(QColor(90, 120, 150));
        const auto& liste = principale().panneauDeLaGrille().modele().liste();
        for (int i = int(std::min<qsizetype>(enMemoire, liste.ids.size())) - 1; i >= 0; --i)
            CacheDeVignettes::partage().ranger(vignette, CacheDeVignettes::cle(liste.ids[i]));
        gardees = int(CacheDeVignettes::partage().nombre());
    }

    // The start from a closed store, as the program makes it on the first launch over this
    // library: the store opened, the photo list set to read on its own thread, the window shown;
    // timed until the window has painted its first photos, then until it has painted the whole
    // list (`premieres`, `liste`).
    std::function<void()> attendreLesPasses = [] {};
    void demarrer()
    {
        application.reset();
        bibliotheque.reset();
        magasin.conteneur.reset();
        for (const QString& drapeau :
            {MigrationsDeLangue::drapeau167, MigrationsDeLangue::drapeau183, MigrationsDeLangue::drapeau17})
            defauts.remove(drapeau);
        const auto laFenetre = [this]() -> QWidget* { return application.get(); };
        const auto grilleMontre = [this](qsizetype photos) {
            const auto& grille = principale().panneauDeLaGrille().grille();
            return grille.photos().size() >= photos && !grille.photos().isEmpty();
        };
        premieres = mesurerDepuisMaintenant(
            laFenetre,
            [this] {
                magasin.conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), magasin.configuration);
                bibliotheque = std::make_unique<Bibliotheque>(magasin.conteneur, Bibliotheque::Lecture::aPart);
                montrerCommeLeProgramme();
            },
            [&] { return grilleMontre(1); }, 600'000);
        liste = mesurerDepuisMaintenant(
            laFenetre, [] {}, [&] { return bibliotheque->estLue() && grilleMontre(bibliotheque->photos().size()); },
            600'000, calmeApresLaListeMs);
        if (!premieres.reussie || !liste.reussie)
            qFatal("The window did not show the library within ten minutes");
        ecran = QImage(application->size(), QImage::Format_ARGB32_Premultiplied);
    }
    // Then the language passes start, as the program starts them, and run on to their end, with the
    // window's start-up work.
    void attendreLaListe()
    {
        auto finies = std::make_shared<bool>(false);
        MigrationsDeLangue::planifier(magasin.conteneur, [finies](std::optional<int>) { *finies = true; });
        attendreLesPasses = [this, finies] {
            (void)attendreQue([finies] { return *finies; }, 600'000);
            attendreLeDemarrageDuProgramme();
        };
    }
};

double mediane(std::vector<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    return valeurs.empty() ? 0 : valeurs[valeurs.size() / 2];
}

// The start until the window shows photos, again at every iteration (and repetition), timed to its
// first photos painted (premieres_ms: the user's wait once the store is open, against a goal of one
// second); liste_ms to the whole list painted (from the opening too). fil_principal_ms and
// fil_principal_liste_ms are the main thread's processor time over each, tranche_max_ms its longest
// stretch away from the event loop by the whole list; tranche_liste_med_ms and tranche_liste_max_ms
// the longest stretch from the first photos painted to the whole list painted (its arrival), median
// and worst; tranche_cpu_max_ms the most processor time within one stretch; fin_des_tranches_ms the
// end of the last stretch over one frame, from the opening, the calm after the whole list included.
// The language passes run outside the timing.
void BM_PremierAffichage(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.attendreLesPasses();
    std::vector<MesureJusquALaPeinture> premieres;
    std::vector<double> listes, filPrincipalListe, tranches, tranchesDeLaListe, tranchesProcesseur, finsDesTranches;
    for (auto _ : state) {
        banc.demarrer();
        state.SetIterationTime(banc.premieres.peinteMs / 1e3);
        premieres.push_back(banc.premieres);
        listes.push_back(banc.premieres.peinteMs + banc.liste.peinteMs);
        filPrincipalListe.push_back(banc.premieres.filPrincipalMs + banc.liste.filPrincipalMs);
        tranches.push_back(std::max(banc.premieres.plusLongueTrancheMs, banc.liste.plusLongueTrancheMs));
        tranchesDeLaListe.push_back(banc.liste.plusLongueTrancheMs);
        finsDesTranches.push_back(banc.liste.finDesTranchesMs > 0
                ? banc.premieres.peinteMs + banc.liste.finDesTranchesMs
                : banc.premieres.finDesTranchesMs);
        tranchesProcesseur.push_back(
            std::max(banc.premieres.plusLongueTrancheProcesseurMs, banc.liste.plusLongueTrancheProcesseurMs));
        state.PauseTiming();
        banc.attendreLaListe();
        banc.attendreLesPasses();
        state.ResumeTiming();
    }
    rapporterJusquALaPeinture(state, premieres);
    state.counters["premieres_ms"] = state.counters["peinte_ms"];
    state.counters.erase("peinte_ms");
    state.counters["liste_ms"] = mediane(listes);
    state.counters["fil_principal_liste_ms"] = mediane(filPrincipalListe);
    state.counters["tranche_max_ms"] = *std::max_element(tranches.begin(), tranches.end());
    state.counters["tranche_liste_med_ms"] = mediane(tranchesDeLaListe);
    state.counters["tranche_liste_max_ms"] = *std::max_element(tranchesDeLaListe.begin(), tranchesDeLaListe.end());
    state.counters["tranche_cpu_max_ms"] = *std::max_element(tranchesProcesseur.begin(), tranchesProcesseur.end());
    state.counters["fin_des_tranches_ms"] = mediane(finsDesTranches);
}
BENCHMARK(BM_PremierAffichage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ChangerLaSelection(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto& liste = banc.principale().panneauDeLaGrille().modele().liste();
    int tour = 0;
    for (auto _ : state) {
        banc.principale().etat().setSelection({liste.ids[tour++ % 12]});
        banc.mettreAJour();
    }
}
BENCHMARK(BM_ChangerLaSelection)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_DefilerDUnEcran(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& grille = banc.principale().panneauDeLaGrille().grille();
    auto& zone = grille.zone();
    // Within the photos whose thumbnails are in memory.
    const auto& liste = banc.principale().panneauDeLaGrille().modele().liste();
    const double fin = grille.suivi().hautDeLigne(liste.ids[std::max(banc.gardees - 200, 0)]).value_or(0);
    for (auto _ : state) {
        double haut = zone.haut() + grille.viewport()->height();
        if (haut > fin)
            haut = 0;
        zone.placerLeHaut(haut);
        banc.mettreAJour();
    }
    state.counters["vignettes"] = banc.gardees;
}
BENCHMARK(BM_DefilerDUnEcran)->Unit(benchmark::kMillisecond)->Iterations(50);

// The count of a row of the left column; -1 when the row is not shown.
qint64 compteDeLaColonne(Banc& banc, const LibraryFilter& filtre)
{
    const ModeleDeLaColonne& modele = banc.principale().colonne().modele();
    const int ligne = modele.ligneDe(filtre);
    return ligne < 0 ? -1 : modele.entrees().value(ligne).compte;
}

// A save of another context, made on a thread of its own (outside the timing), then timed from
// its delivery to the main thread until the window has painted it: the grid's rows and the left
// column's counts as `prise()` reads them.
template <class Sauvegarde, class Prise>
bool prendreUneSauvegarde(Banc& banc, MesuresDuBanc& mesures, Sauvegarde&& sauvegarde, Prise&& prise)
{
    const MesureJusquALaPeinture mesure = mesurerUneLivraisonJusquALaPeinture(
        *banc.application,
        [&] {
            std::thread([&] {
                auto fond = banc.magasin.conteneur->nouveauContexte();
                sauvegarde(*fond);
                fond->save();
            }).join();
        },
        prise);
    return mesures.garder(mesure, "the window did not take the save in");
}

// 500 photos spread over the library change their status (to "exported" and back, in turns).
void BM_SauvegardeDeFondModifiees(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    QSet<QUuid> aChanger;
    for (int i = 0; i < 500; ++i)
        aChanger.insert(banc.ids[size_t(i) * (nombreDePhotos / 500) + 7]);
    const LibraryFilter exportees = LibraryFilter::status(PhotoStatus::exporte);
    const qint64 avant = std::max<qint64>(compteDeLaColonne(banc, exportees), 0);
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        const bool versExportees = tour++ % 2 == 0;
        const qint64 attendu = avant + (versExportees ? 500 : 0);
        const bool prise = prendreUneSauvegarde(
            banc, mesures,
            [&](ModelContext& fond) {
                for (const auto& photo : fond.fetch<Photo>(aChanger))
                    photo->setStatus(versExportees ? PhotoStatus::exporte : PhotoStatus::aTraiter);
            },
            [&] { return std::max<qint64>(compteDeLaColonne(banc, exportees), 0) == attendu; });
        if (!prise)
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_SauvegardeDeFondModifiees)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// 500 new photos, imported after all the others: they come first in the grid.
void BM_SauvegardeDeFondNouvelles(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto& grille = banc.principale().panneauDeLaGrille().modele();
    MesuresDuBanc mesures(state);
    for (auto _ : state) {
        const int premiere = banc.suivantes;
        banc.suivantes += 500;
        const qint64 total = banc.suivantes;
        const bool prise = prendreUneSauvegarde(
            banc, mesures,
            [&](ModelContext& fond) {
                for (int i = premiere; i < premiere + 500; ++i)
                    fond.insert(PhotosAnalysees::photo(i));
            },
            [&] { return grille.rowCount() == total && compteDeLaColonne(banc, LibraryFilter::all()) == total; });
        if (!prise)
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_SauvegardeDeFondNouvelles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The share of the figures above that painting the whole window takes, for comparison.
void BM_PeindreLaFenetre(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    for (auto _ : state)
        banc.peindre();
}
BENCHMARK(BM_PeindreLaFenetre)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same paint asked as the window asks it (an update), timed until it is over.
void BM_RepeindreJusquALaFin(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    MesuresDuBanc mesures(state);
    for (auto _ : state) {
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.application, [&] { banc.principale().update(); }, [] { return true; });
        if (!mesures.garder(mesure, "the window did not paint"))
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_RepeindreJusquALaFin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
