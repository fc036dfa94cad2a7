// SPDX-License-Identifier: GPL-3.0-or-later
// A change of the interface language in the program's main window (its menu bar, its content and
// the welcome beside it, as the program builds it) over 100,000 analysed photos read from their
// store as at a start, offscreen, 1600 × 1000: the setting changed as the settings' language menu
// changes it, from French to English and back, each from the change until the window has
// painted and the loop has been calm half a second, as the program's stall watch sees the change.
// Goal: no stretch of the main thread over one frame (16 ms). Reported: the longest stretch, the
// most processor time within one, the end of the last stretch over a frame and the main thread's
// processor time. With PICTAVO_BANC_COEURS_OCCUPES=1 the cores the program may not use (taskset)
// are kept busy meanwhile.
#include "BancDeVues.h"
#include "CoeursOccupes.h"
#include "FenetreDeBanc.h"
#include "JusquALaPeinture.h"
#include "Models/Langues/LangueInterface.h"
#include "PhotosAnalysees.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Suivi/SuiviDeLaFenetre.h"
#include "Views/MainWindow/Suivi/SuiviDesFichiers.h"
#include "Views/Settings/MisesAJour.h"
#include "platform/Defaults/UserDefaults.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int calmeMs = 500;

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    std::unique_ptr<MisesAJour> misesAJour;
    std::unique_ptr<FenetreDeLApplication> application;

    Banc()
    {
        magasin.remplir(nombreDePhotos, PhotosAnalysees::photo);
        // As at a start: the photos read from the file, what they keep out of memory not yet.
        magasin.rouvrir();
        UserDefaults::setStandard(&defauts);
        settings.setLangueInterface(LangueInterface::francais);
        ouvrirLaBibliotheque();
        Actualiseur::Configuration configuration;
        configuration.flux = QUrl(QStringLiteral("https://127.0.0.1:1/flux.xml"));
        configuration.defaults = &defauts;
        configuration.appImage = reglages.filePath(QStringLiteral("pas-d-appimage"));
        misesAJour = std::make_unique<MisesAJour>(configuration);
        application = std::make_unique<FenetreDeLApplication>(
            EnvironnementDeLaFenetre{*bibliotheque, magasin.conteneur->mainContext(), settings, compte, defauts,
                etiquettes, Horloge::systeme(), [](const QString&) {}, std::nullopt},
            *misesAJour);
        FenetrePrincipale& contenu = application->contenu();
        contenu.suivi().sansCorvees();
        application->resize(1600, 1000);
        application->show();
        application->activateWindow();
        if (!attendreQue(
                [&] { return contenu.suivi().demarrageTermine() && !contenu.suivi().fichiers().occupe(); }, 60'000))
            qFatal("The window's start-up work did not end within a minute");
    }
    ~Banc()
    {
        application.reset();
        UserDefaults::setStandard(nullptr);
    }
};

void BM_ChangerDeLangue(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const CoeursOccupes occupes;
    MesuresDuBanc mesures(state);
    for (auto _ : state) {
        const LangueInterface cible = banc.settings.langueInterface() == LangueInterface::francais
            ? LangueInterface::anglais
            : LangueInterface::francais;
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.application, [&] { banc.settings.setLangueInterface(cible); },
            [&] { return langueCourante() == cible; }, 60'000, calmeMs);
        if (!mesures.garder(mesure, "the window did not paint after the change of language"))
            break;
    }
    mesures.rapporter();
    banc.settings.setLangueInterface(LangueInterface::francais);
    state.counters["coeurs_occupes"] = occupes.nombre();
}
BENCHMARK(BM_ChangerDeLangue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
