// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's grid over 100,000 photos, offscreen (goal: 16 ms each on the main thread):
// - the context menu of a photo among 10,000 selected ones, the Open with lookup of their
//   extension included (asked of the desktop on the first menu, then kept);
// - a drop that moves 1,000 photos within a custom order of the 100,000, through the window's own
//   reorder (the new order kept in the window's state), from the drop until the window has painted
//   the grid in the new order (peinte_ms, the benchmark's time), with the main thread's processor
//   time over it (fil_principal_ms) and its longest stretch away from the event loop
//   (tranche_max_ms, over every iteration; goal: no stretch over 16 ms).
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "JusquALaPeinture.h"
#include "ListeMontree.h"
#include "Models/Vocabulaires/DeplacementDeLignes.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/GrilleInteractive.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>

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
        QCoreApplication::processEvents();
        (void)attendreQue([this] { return listeMontree(*fenetre); }, 120'000);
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

// The cells in view of the grid, as laid out for the paint.
QList<QUuid> enVue(Banc& banc)
{
    QList<QUuid> ids;
    for (const auto& cadre : banc.grille->suivi().cadres(banc.grille->zone().zoneVisible()))
        ids.append(cadre.photo);
    return ids;
}

// From the drop (the drag already over the grid) until the window has painted the grid with the
// moved photos in view where they landed: the cells in view are a run of the new order, other than
// before the drop.
void BM_DeposerMillePhotos(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    auto& etat = banc.fenetre->etat();
    // A custom order of every photo, as a previous reorder leaves it, new at each run (the order
    // shown reversed): the first drop is the first one on a list the grid just took.
    QList<QUuid> ordre = banc.modele().liste().ids;
    std::reverse(ordre.begin(), ordre.end());
    etat.setOrdrePerso(ordre);
    banc.grille->zone().placerLeHaut(0);
    banc.mettreAJour();
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        // A copy of its own: a list shared with the window's would be copied by the move, which
        // edits the window's list in place when no one else holds it.
        const QList<QUuid>& liste = banc.modele().liste().ids;
        const QList<QUuid> ids(liste.cbegin(), liste.cend());
        // Every 50th photo of the list moves before or after the first shown cell.
        QList<QUuid> glisses;
        for (int i = 1 + tour % 7; glisses.size() < deplacees; i += 50)
            glisses.append(ids[i]);
        QMimeData donnees;
        donnees.setText(encoderPhotosGlissees(glisses));
        DepartDuGlisser::noterLeDepart(Horloge::systeme().maintenant());
        const auto premier = banc.grille->suivi().cadres(banc.grille->zone().zoneVisible()).first();
        const auto& cadre = premier.rectangle;
        const bool apres = tour % 2 != 0;
        const QPointF point(apres ? cadre.right() - 4 : cadre.left() + 4, cadre.center().y());
        const auto deplacement = DeplacementDeLignes::de(ids, glisses, premier.photo, apres);
        if (!deplacement) {
            state.SkipWithError("the drop would move nothing");
            break;
        }
        const QList<QUuid> attendu = deplacement->appliquer(ids);
        const QList<QUuid> avant = enVue(banc);
        const auto montre = [&] {
            const QList<QUuid> vues = enVue(banc);
            const qsizetype debut = vues.isEmpty() ? -1 : attendu.indexOf(vues.first());
            return debut >= 0 && vues != avant && attendu.mid(debut, vues.size()) == vues;
        };
        QDragEnterEvent entree(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(banc.grille->viewport(), &entree);
        QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, {});
        ++tour;
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.fenetre, [&] { QApplication::sendEvent(banc.grille->viewport(), &depot); }, montre);
        const bool deplace = depot.isAccepted() && etat.ordrePerso() && banc.modele().liste().ids == attendu
            && *etat.ordrePerso() == attendu;
        if (!deplace) {
            state.SkipWithError("the drop did not reorder the grid");
            break;
        }
        if (!mesures.garder(mesure, "the window did not paint the drop"))
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_DeposerMillePhotos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
