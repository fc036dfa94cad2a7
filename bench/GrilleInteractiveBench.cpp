// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's grid over 100,000 photos, offscreen (goal: 16 ms each on the main thread):
// - the context menu of a photo among 10,000 selected ones, the Open with lookup of their
//   extension included (asked of the desktop on the first menu, then kept);
// - a drop that moves 1,000 photos within a custom order of the 100,000, through the window's own
//   reorder (the new order kept in the window's state), up to the window's repaint of what changed.
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "ListeMontree.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/GrilleInteractive.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int selectionnees = 10'000;
constexpr int deplacees = 1'000;

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    GrilleInteractive* grille = nullptr;

    Banc()
    {
        magasin.remplir(nombreDePhotos, [](int i) {
            const QString extension = i % 3 ? QStringLiteral("JPG") : QStringLiteral("CR2");
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.%2").arg(i).arg(extension),
                QStringLiteral("/home/photographe/Photos/IMG_%1.%2").arg(i).arg(extension), extension.toLower());
            photo->setPixelWidth(3000);
            photo->setPixelHeight(2000);
            photo->setEtiquettes({QStringLiteral("Reportage")});
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            return photo;
        });
        for (const char* nom : {"Reportage", "Portraits", "Paysages"})
            etiquettes.ajouter(QString::fromUtf8(nom));
        ouvrir();
        grille = qobject_cast<GrilleInteractive*>(&fenetre->panneauDeLaGrille().grille());
        mettreAJour();
    }

    [[nodiscard]] ModeleDeLaGrille& modele() const { return fenetre->panneauDeLaGrille().modele(); }

    // The turns of the loop a change causes (the window's evaluation, up to the grid showing the
    // list of the window's state, which a library this size builds off the main thread), then the
    // repaint of what changed into the window's backing store (the platform would ask for it on its
    // next frame).
    void mettreAJour()
    {
        // A guard against a list that never comes, not a measure of its speed.
        const QDeadlineTimer limite(120'000);
        QCoreApplication::processEvents();
        while (!listeMontree(*fenetre) && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QEvent demande(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(fenetre->windowHandle(), &demande);
    }
};

void BM_MenuDeDixMillePhotos(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const QList<QUuid> ids = banc.modele().liste().ids;
    banc.grille->setSelection(QSet<QUuid>(ids.begin(), ids.begin() + selectionnees));
    for (auto _ : state) {
        std::unique_ptr<QMenu> menu(banc.grille->menuContextuel(ids[selectionnees / 2]));
        benchmark::DoNotOptimize(menu->actions().size());
    }
    banc.grille->setSelection({});
}
BENCHMARK(BM_MenuDeDixMillePhotos)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DeposerMillePhotos(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& etat = banc.fenetre->etat();
    // A custom order of every photo, as a previous reorder leaves it.
    etat.setOrdrePerso(banc.modele().liste().ids);
    banc.grille->zone().placerLeHaut(0);
    banc.mettreAJour();
    int tour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<QUuid> ids = banc.modele().liste().ids;
        // Every 50th photo of the list moves before or after the first shown cell.
        QList<QUuid> glisses;
        for (int i = 1 + tour % 7; glisses.size() < deplacees; i += 50)
            glisses.append(ids[i]);
        QMimeData donnees;
        donnees.setText(encoderPhotosGlissees(glisses));
        DepartDuGlisser::noterLeDepart(Horloge::systeme().maintenant());
        const auto cadre = banc.grille->suivi().cadres(banc.grille->zone().zoneVisible()).first().rectangle;
        const QPointF point(tour % 2 ? cadre.right() - 4 : cadre.left() + 4, cadre.center().y());
        QDragEnterEvent entree(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(banc.grille->viewport(), &entree);
        QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, {});
        ++tour;
        state.ResumeTiming();
        QApplication::sendEvent(banc.grille->viewport(), &depot);
        banc.mettreAJour();
        state.PauseTiming();
        const bool deplace = depot.isAccepted() && etat.ordrePerso() && banc.modele().liste().ids != ids
            && banc.modele().liste().ids == *etat.ordrePerso();
        state.ResumeTiming();
        if (!deplace) {
            state.SkipWithError("the drop did not reorder the grid");
            break;
        }
    }
}
BENCHMARK(BM_DeposerMillePhotos)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
