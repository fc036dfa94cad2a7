// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over 100,000 photos in a real store, offscreen: after a Select All, the
// rebuild of its two command records and of its bar's enabling and help texts (goal: one frame,
// 16 ms, on the main thread). The selection alternates between every photo and every photo but
// one, so that no list is served from the previous round.
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/PVAccount.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Threads/Horloge.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    std::vector<QUuid> ids;

    Banc()
    {
        ids = magasin.remplir(nombreDePhotos, [](int i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
                QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            photo->setFileIsMissing(i % 50 == 7);
            return photo;
        });
        ouvrir();
        QCoreApplication::processEvents();
    }
};

void BM_RecordsEtBarreApresToutSelectionner(benchmark::State& state)
{
    Banc* banc = &Banc::partage();
    QSet<QUuid> tout(banc->ids.begin(), banc->ids.end());
    QSet<QUuid> presqueTout = tout;
    presqueTout.remove(banc->ids.front());
    int tour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        banc->fenetre->etat().setSelection(tour++ % 2 == 0 ? tout : presqueTout);
        state.ResumeTiming();
        banc->fenetre->travaux().actualiser();
    }
    state.counters["fichiers"] = double(banc->fenetre->travaux().actionsSurLaSelection().fichiers.size());
}
BENCHMARK(BM_RecordsEtBarreApresToutSelectionner)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
