// SPDX-License-Identifier: GPL-3.0-or-later
// A change of a default value as the user makes it: the program's main window (as the program
// builds it) over 100,000 analysed photos read from their store as at a start, offscreen,
// 1600 × 1000, and its settings window opened by Ctrl+, on the Interface page; a key typed in a
// default-value field, then Return, from the key until the field has painted and the loop has been
// calm a while, as the program's stall watch sees the fill of the photos' empty fields that follows.
// - BM_ChangerLeCreditParDefaut: the Credit default, which every photo already has a credit for
//   (a letter added, then taken away, each a change): the library is looked through, nothing filled.
// - BM_DonnerUneSourceParDefaut: a first Source default, which no photo has: all 100,000 filled
//   and saved (one run: the photos keep it).
// - BM_FermerLesReglagesSansRienChanger: Escape in the Credit field with nothing typed, until the
//   main window has painted again and the loop has been calm: nothing to fill.
// Goal: no stretch of the main thread over one frame (16 ms). Reported: the longest stretch, the
// most processor time within one, the end of the last stretch over a frame, the main thread's
// processor time and the time until the fill was saved (rempli_ms).
#include "BancDeVues.h"
#include "FenetreEtReglagesDeBanc.h"
#include "JusquALaPeinture.h"
#include "Library/Annulations/FileDesLots.h"
#include "Models/Langues/LangueInterface.h"
#include "PhotosAnalysees.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/SettingsView.h"
#include "platform/Store/ModelContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

struct Banc : BancDeVues::Partage<Banc>, FenetreEtReglagesDeBanc {
    Banc()
    {
        magasin.remplir(nombreDePhotos, PhotosAnalysees::photo);
        // As at a start: the photos read from the file, what they keep out of memory not yet.
        ouvrirParLaFabrique([this] { settings.setDefaultCredit(QStringLiteral("Agence")); });
    }

    // The settings window, by the menu's item (Ctrl+,), on the Interface page, active.
    void ouvrirLesReglagesActifs()
    {
        ouvrirLesReglages();
        fenetreDesReglages()->activateWindow();
        attendreQue([] { return QApplication::activeWindow() == fenetreDesReglages(); }, 5000);
    }

    // The default-value field `rang` of the Interface page (1 Credit, 2 Source), with the focus.
    ChampValeurParDefaut* champ(int rang)
    {
        auto* vue = qobject_cast<SettingsView*>(fenetreDesReglages());
        auto* page = vue != nullptr ? qobject_cast<AppearanceSettings*>(vue->page(5)) : nullptr;
        ChampValeurParDefaut* champ = page != nullptr ? page->champs().value(rang) : nullptr;
        if (champ == nullptr)
            qFatal("The settings window shows no default-value field");
        QTest::mouseClick(champ, Qt::LeftButton);
        attendreQue([champ] { return champ->hasFocus(); }, 5000);
        champ->end(false);
        return champ;
    }
};

// Types `touches` in the field then Return, measured until the field shows `attendu`.
MesureJusquALaPeinture taperPuisEntree(ChampValeurParDefaut* champ, const QString& touches, int calmeMs)
{
    const QString attendu = touches == QStringLiteral("\b") ? champ->text().chopped(1) : champ->text() + touches;
    return mesurerJusquALaPeinture(
        *champ->window(),
        [champ, touches] {
            if (touches == QStringLiteral("\b"))
                QTest::keyClick(champ, Qt::Key_Backspace);
            else
                QTest::keyClicks(champ, touches);
            QTest::keyClick(champ, Qt::Key_Return);
        },
        [champ, attendu] { return champ->text() == attendu; }, 60'000, calmeMs);
}

// The time from the key until the fill's batch work has ended (a minute at most).
double attendreLeRemplissage(const QElapsedTimer& depuis)
{
    FenetreDeBanc::attendreQue([] { return FileDesLots::estVide(); }, 60'000);
    return double(depuis.nsecsElapsed()) / 1e6;
}

// `rempli_ms`: the median time until the photos were filled and saved.
void rapporterLeRemplissage(benchmark::State& state, std::vector<double> remplis)
{
    std::sort(remplis.begin(), remplis.end());
    state.counters["rempli_ms"] = remplis.empty() ? 0.0 : remplis[remplis.size() / 2];
}

void BM_ChangerLeCreditParDefaut(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.ouvrirLesReglagesActifs();
    ChampValeurParDefaut* credit = banc.champ(1);
    MesuresDuBanc mesures(state);
    std::vector<double> remplis;
    bool ajout = true;
    for (auto _ : state) {
        QElapsedTimer depuis;
        depuis.start();
        const MesureJusquALaPeinture mesure
            = taperPuisEntree(credit, ajout ? QStringLiteral("x") : QStringLiteral("\b"), 1000);
        ajout = !ajout;
        if (!mesures.garder(mesure, "the field did not paint the new default"))
            break;
        remplis.push_back(attendreLeRemplissage(depuis));
    }
    mesures.rapporter();
    rapporterLeRemplissage(state, remplis);
}
BENCHMARK(BM_ChangerLeCreditParDefaut)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

void BM_DonnerUneSourceParDefaut(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.ouvrirLesReglagesActifs();
    ChampValeurParDefaut* source = banc.champ(2);
    MesuresDuBanc mesures(state);
    std::vector<double> remplis;
    for (auto _ : state) {
        QElapsedTimer depuis;
        depuis.start();
        const MesureJusquALaPeinture mesure = taperPuisEntree(source, QStringLiteral("S"), 8000);
        if (!mesures.garder(mesure, "the field did not paint the new default"))
            break;
        remplis.push_back(attendreLeRemplissage(depuis));
    }
    mesures.rapporter();
    rapporterLeRemplissage(state, remplis);
    // Every photo has the source once the fill is done, in the store.
    ModelContext& contexte = banc.magasin.conteneur->mainContext();
    FenetreDeBanc::attendreQue(
        [&] {
            return contexte.fetchCount<Photo>(PredicatDeRecherche::egal(QStringLiteral("source"), QStringLiteral("S")))
                == nombreDePhotos;
        },
        60'000);
    state.counters["remplies"]
        = double(contexte.fetchCount<Photo>(PredicatDeRecherche::egal(QStringLiteral("source"), QStringLiteral("S"))));
}
BENCHMARK(BM_DonnerUneSourceParDefaut)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_FermerLesReglagesSansRienChanger(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    MesuresDuBanc mesures(state);
    for (auto _ : state) {
        state.PauseTiming();
        banc.ouvrirLesReglagesActifs();
        ChampValeurParDefaut* credit = banc.champ(1);
        state.ResumeTiming();
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.application,
            [&banc, credit] {
                QTest::keyClick(credit, Qt::Key_Escape);
                // Offscreen, nothing else repaints the main window once it is in front again.
                banc.application->update();
            },
            [] { return fenetreDesReglages() == nullptr || !fenetreDesReglages()->isVisible(); }, 60'000, 500);
        if (!mesures.garder(mesure, "the main window did not paint after the settings window closed"))
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_FermerLesReglagesSansRienChanger)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
