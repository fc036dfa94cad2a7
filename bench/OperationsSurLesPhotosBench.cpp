// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's undoable operations over 100,000 photos in a real store, offscreen:
// - removing 10,000 photos from the library, then undoing it (each reported);
// - putting a tag on 10,000 photos, then taking it off (reported);
// and for each, the turn of the event loop after the save in which the grid's model and the
// left column's counts take the change through the change feeds (goal: one frame, 16 ms).
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/PVAccount.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Operations/OperationsSurLesPhotos.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Threads/Horloge.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int nombreTouche = 10'000;

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    std::vector<QUuid> ids;

    Banc()
    {
        ids = magasin.remplir(nombreDePhotos, [](int i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
                QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
            photo->setCaptionFR(QStringLiteral("Pêcheurs réparant leurs filets à l'aube %1").arg(i));
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            if (i % 10 == 0)
                photo->setEtiquettes({QStringLiteral("Port %1").arg(i % 40)});
            return photo;
        });
        ouvrir();
        QCoreApplication::processEvents();
    }

    // 10,000 photos in a row from the middle of the library, as a range selected in the grid.
    // (Scattered photos cost the grid one layout of the whole list per range of rows removed.)
    QList<std::shared_ptr<Photo>> unDixieme() const
    {
        return bibliotheque->photos().mid(nombreDePhotos / 2, nombreTouche);
    }

    // The turn after a save: the feeds delivered, the window evaluated, the grid's rows changed.
    double suivre()
    {
        QElapsedTimer chrono;
        chrono.start();
        QCoreApplication::processEvents();
        return double(chrono.nsecsElapsed()) / 1e6;
    }
};

void rapporter(benchmark::State& state, const char* nom, const QList<double>& ms)
{
    state.counters[nom] = ms.isEmpty() ? 0 : *std::max_element(ms.cbegin(), ms.cend());
}

void BM_RetirerDixMillePuisAnnuler(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    QList<double> retrait, annulation, suiviRetrait, suiviAnnulation;
    for (auto _ : state) {
        state.PauseTiming();
        const auto photos = banc.unDixieme();
        state.ResumeTiming();
        QElapsedTimer chrono;
        chrono.start();
        banc.fenetre->operations().retirerLesPhotos(photos);
        retrait << double(chrono.nsecsElapsed()) / 1e6;
        suiviRetrait << banc.suivre();
        chrono.restart();
        banc.fenetre->annulations().undo();
        annulation << double(chrono.nsecsElapsed()) / 1e6;
        suiviAnnulation << banc.suivre();
    }
    rapporter(state, "retrait_ms", retrait);
    rapporter(state, "annulation_ms", annulation);
    rapporter(state, "suivi_retrait_ms", suiviRetrait);
    rapporter(state, "suivi_annulation_ms", suiviAnnulation);
    state.counters["lignes"] = double(banc.fenetre->panneauDeLaGrille().modele().rowCount());
}
BENCHMARK(BM_RetirerDixMillePuisAnnuler)->Unit(benchmark::kMillisecond)->Iterations(3);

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
