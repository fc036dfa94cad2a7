// SPDX-License-Identifier: GPL-3.0-or-later
// The send detail following a batch of 10,000 items that ticks every 0.1 s: what one tick costs
// the main thread (the queue's new item list taken by the list model, the texts, and the repaint
// of the rows in view). Goal: well under 16 ms a tick, so that a frame is never missed.
#include "Sending/ElementDEnvoi.h"
#include "Views/Sheets/Export/EnvoiEnCours.h"
#include "Views/Sheets/Export/ModeleDesElements.h"

#include "BancDeVues.h"

#include <QApplication>
#include <QListView>
#include <QPixmap>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int nombreDElements = 10'000;
constexpr int travailleurs = 4;
constexpr qint64 taille = 25'000'000;

// A batch under way, advanced as the queue advances it at each tick: the items being sent gain
// bytes, finished ones are marked sent and the next waiting ones start.
struct Lot {
    EtatDuDetail etat;
    int prochain = 0;

    Lot()
    {
        for (int i = 0; i < nombreDElements; ++i) {
            ElementDEnvoi e;
            e.id = QUuid::createUuid();
            e.nom = u"IMG_%1.CR3"_s.arg(i, 5, 10, QLatin1Char('0'));
            e.taille = taille;
            etat.elements.append(e);
        }
        etat.chiffres.enCours = true;
        etat.chiffres.elements = nombreDElements;
        etat.chiffres.octetsTotaux = taille * nombreDElements;
        etat.serveur = ServeurDEnvoi{};
        etat.serveur->nom = u"Agence"_s;
        for (; prochain < travailleurs; ++prochain)
            etat.elements[prochain].etat = ElementDEnvoi::Etat::enCours();
    }

    void avancer()
    {
        for (qsizetype i = 0; i < etat.elements.size(); ++i) {
            ElementDEnvoi& e = etat.elements[i];
            if (e.etat.cas() != ElementDEnvoi::Etat::Cas::enCours)
                continue;
            e.envoyes = std::min(e.taille, e.envoyes + taille / 8);
            etat.chiffres.octetsEnvoyes += taille / 8;
            if (e.envoyes == e.taille) {
                e.etat = ElementDEnvoi::Etat::envoye();
                ++etat.chiffres.termines;
                if (prochain < nombreDElements)
                    etat.elements[prochain++].etat = ElementDEnvoi::Etat::enCours();
            }
        }
        etat.chiffres.debit = 12'000'000;
        etat.avancement = double(etat.chiffres.octetsEnvoyes) / double(etat.chiffres.octetsTotaux);
        etat.tempsRestant = u"environ 3 min restantes"_s;
    }
};

void BM_UnTopDuDetailSurDixMilleElements(benchmark::State& state)
{
    EnvoiEnCours detail;
    detail.resize(640, 520);
    detail.show();
    Lot lot;
    detail.montrer(lot.etat);
    QPixmap image(detail.size() * detail.devicePixelRatioF());
    image.setDevicePixelRatio(detail.devicePixelRatioF());
    for (auto _ : state) {
        state.PauseTiming();
        lot.avancer(); // the queue's own work, on its side
        state.ResumeTiming();
        detail.montrer(lot.etat);
        detail.render(&image);
        benchmark::DoNotOptimize(detail.modele()->rowCount());
    }
    state.counters["lignes"] = double(detail.modele()->rowCount());
}
BENCHMARK(BM_UnTopDuDetailSurDixMilleElements)->Unit(benchmark::kMillisecond)->Iterations(300);

// The new batch of 10,000 items arriving in the list (once per batch, not per tick).
void BM_UnNouveauLotDeDixMilleElements(benchmark::State& state)
{
    EnvoiEnCours detail;
    detail.resize(640, 520);
    detail.show();
    for (auto _ : state) {
        state.PauseTiming();
        Lot lot;
        detail.montrer({});
        state.ResumeTiming();
        detail.montrer(lot.etat);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_UnNouveauLotDeDixMilleElements)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer(argc, argv);
}
