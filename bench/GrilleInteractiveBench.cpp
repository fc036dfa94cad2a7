// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's context menu and its drop to reorder over 100,000 photos, offscreen (goal: 16 ms
// each on the main thread):
// - the context menu of a photo among 10,000 selected ones, the Open with lookup of their
//   extension included (asked of the desktop on the first menu, then kept);
// - a drop that moves 1,000 photos within a custom order of the 100,000 and the grid's update,
//   with the new list made from the order (0) or recomputed by the visible list (1).
#include "BancDeVues.h"
#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Models/Vocabulaires/TriGrille.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/EntreesDeLaListe.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/GrilleInteractive.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"

#include <QApplication>
#include <QDropEvent>
#include <QHash>
#include <QMenu>
#include <QMimeData>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int selectionnees = 10'000;
constexpr int deplacees = 1'000;

struct Banc : BancDeVues::Partage<Banc> {
    MagasinTemporaire magasin;
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<MemoListes> memo;
    std::unique_ptr<ModeleDeLaGrille> modele;
    std::unique_ptr<GrilleInteractive> grille;
    EntreesDeLaListe entrees;
    QHash<QUuid, std::shared_ptr<Photo>> parIdentifiant;
    bool parLaListeVisible = false;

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
        bibliotheque = std::make_unique<Bibliotheque>(magasin.conteneur);
        memo = std::make_unique<MemoListes>(*bibliotheque);
        memo->nouveauPassage();
        (void)memo->listeAffichee(entrees);
        modele = std::make_unique<ModeleDeLaGrille>(*memo);
        grille = std::make_unique<GrilleInteractive>(*modele);
        grille->setEtiquettes({QStringLiteral("Reportage"), QStringLiteral("Portraits"), QStringLiteral("Paysages")});
        for (const auto& photo : bibliotheque->photos())
            parIdentifiant.insert(photo->identifier(), photo);
        // The main window's reorder: a custom order, then the visible list that follows it, either
        // recomputed by the visible list (filter, sort, custom order) or made from the order alone.
        grille->onDeplacer = [this](const QList<QUuid>& ids, const QUuid& cible, bool apres) {
            auto ordre = ordreApresDeplacement(modele->liste().ids, ids, cible, apres);
            if (!ordre)
                return false;
            if (parLaListeVisible) {
                entrees.ordrePerso = std::move(ordre);
                memo->nouveauPassage();
                modele->afficher(memo->listeAffichee(entrees));
                return true;
            }
            ListeAffichee liste;
            liste.photos.reserve(ordre->size());
            for (const auto& id : std::as_const(*ordre))
                liste.photos.append(parIdentifiant.value(id));
            liste.ids = std::move(*ordre);
            modele->afficher(std::move(liste));
            return true;
        };
        grille->resize(1280, 800);
        grille->show();
        QCoreApplication::processEvents();
    }
};

void BM_MenuDeDixMillePhotos(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto& ids = banc.modele->liste().ids;
    banc.grille->setSelection(QSet<QUuid>(ids.begin(), ids.begin() + selectionnees));
    for (auto _ : state) {
        std::unique_ptr<QMenu> menu(banc.grille->menuContextuel(ids[selectionnees / 2]));
        benchmark::DoNotOptimize(menu->actions().size());
    }
}
BENCHMARK(BM_MenuDeDixMillePhotos)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DeposerMillePhotos(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.parLaListeVisible = state.range(0) != 0;
    banc.grille->zone().placerLeHaut(0);
    QCoreApplication::processEvents();
    int tour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto& ids = banc.modele->liste().ids;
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
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(depot.isAccepted());
        if (!depot.isAccepted()) {
            state.SkipWithError("drop refused");
            break;
        }
    }
}
// 0: the grid's share (drop, reorder, new list shown); 1: with the visible list recomputed.
BENCHMARK(BM_DeposerMillePhotos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
