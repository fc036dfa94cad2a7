// SPDX-License-Identifier: GPL-3.0-or-later
// The left column in the main window over 100,000 analysed photos, the window made as the program
// makes it, each case timed until the window has painted its result (goal: no stretch of the main
// thread over one frame, 16 ms); after a click or a key, the loop is watched a while longer for the
// stretches it still causes (fin_des_tranches_ms: the end of the last one after the action):
// - a click on a status row: the grid shows that status's photos and the row shows selected;
// - a click on a tag row: the same for a tag;
// - Down or Up in the column the keyboard is on, from row to row: the same for the row reached;
//   each run of these three in a window opened afresh over the library read again, so that its first
//   click or key is the first one after the library's list came (the worst stretch, tranche_max_ms);
// - a click back on "Toutes les photos" from a status: the grid shows every photo again;
// - a click on one cell of the grid while every photo is selected: the grid shows that photo
//   alone selected and the inspector shows it;
// - one photo's status changed in the main context: the column paints the new count;
// - a background context saved 500 new photos, with tags: from the save's delivery to the main
//   thread until the column paints the new counts.
#include "BancDeVues.h"
#include "FenetreDuProgrammeDeBanc.h"
#include "JusquALaPeinture.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "PhotosAnalysees.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"

#include <QListView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr int nombreDePhotos = 100'000;
// How long the loop is watched after a click's paint, for the stretches the click still causes
// (fin_des_tranches_ms, tranche_max_ms): what the program does a pause after it is timed too.
constexpr int calmeMs = 300;

// Photo `i` of an analysed library: a status in turn, one of nine import batches, and tags ("Port" one in four, "Filets"
// one in three, "Aube" one in two).
std::shared_ptr<Photo> unePhoto(int i)
{
    auto photo = PhotosAnalysees::photo(i);
    photo->setStatus(PhotoStatus(i % 6));
    photo->setImportBatchName(QStringLiteral("Import du 2026-0%1-01").arg(1 + i % 9));
    QStringList tags;
    if (i % 4 == 0)
        tags.append(QStringLiteral("Port"));
    if (i % 3 == 0)
        tags.append(QStringLiteral("Filets"));
    if (i % 2 == 1)
        tags.append(QStringLiteral("Aube"));
    photo->setEtiquettes(tags);
    return photo;
}

struct Banc : BancDeVues::Partage<Banc>, FenetreDuProgrammeDeBanc {
    int suivantes = nombreDePhotos;

    Banc()
    {
        magasin.remplir(nombreDePhotos, unePhoto);
        for (const char* tag : {"Port", "Filets", "Aube"})
            etiquettes.ajouter(QString::fromUtf8(tag));
        rouvrir();
    }

    // The window closed, then opened again over the library read again, as at start.
    void rouvrir()
    {
        ouvrirCommeLeProgramme();
        jusquALaPeinture::laisserLaFenetreAuRepos(*application);
    }

    ColonneDeGauche& colonne() const { return contenu().colonne(); }
    const ModeleDeLaGrille& grille() const { return contenu().panneauDeLaGrille().modele(); }
    PhotoGridView& vueDeLaGrille() const { return contenu().panneauDeLaGrille().grille(); }

    // A real click on the row of `filtre`, and the loop turned until the window shows it (outside
    // any timing).
    bool choisir(const LibraryFilter& filtre)
    {
        const QPoint centre = centreDeLaLigne(filtre);
        QTest::mouseClick(colonne().vue()->viewport(), Qt::LeftButton, {}, centre);
        return attendreQue([&] { return montre(filtre); }, 60'000);
    }

    // The cells in view of the grid: each one's photo and the centre of its cell in the viewport.
    QList<std::pair<QUuid, QPoint>> cellulesEnVue()
    {
        QList<std::pair<QUuid, QPoint>> cellules;
        const auto visible = vueDeLaGrille().zone().zoneVisible();
        if (!visible)
            return cellules;
        for (const auto& cadre : vueDeLaGrille().suivi().cadres(*visible))
            cellules.append({cadre.photo, cadre.rectangle.translated(0, -visible->top()).center().toPoint()});
        return cellules;
    }

    // The inspector shows `photo` alone.
    bool inspecte(const QUuid& photo) const
    {
        const InspectorView& inspecteur = contenu().inspecteur();
        const SinglePhotoInspector* une = inspecteur.inspecteurDUnePhoto();
        return une != nullptr && inspecteur.currentWidget() == static_cast<const QWidget*>(une) && une->photo()
            && une->photo()->identifier() == photo;
    }

    // The count the row of `filtre` shows; -1 when the column has no such row.
    qint64 compte(const LibraryFilter& filtre) const
    {
        const ModeleDeLaColonne& modele = colonne().modele();
        const int ligne = modele.ligneDe(filtre);
        return ligne < 0 ? -1 : modele.entrees().value(ligne).compte;
    }

    // A real click on the row of `filtre`, scrolled into view first (outside any timing).
    QPoint centreDeLaLigne(const LibraryFilter& filtre) const
    {
        QListView& vue = *colonne().vue();
        const QModelIndex index = colonne().modele().index(colonne().modele().ligneDe(filtre));
        vue.scrollTo(index);
        return vue.visualRect(index).center();
    }

    // A real click at `point` of `viewport`, timed until the window has painted what `montre` reads.
    MesureJusquALaPeinture cliquer(QWidget* viewport, QPoint point, std::function<bool()> montre)
    {
        return mesurerJusquALaPeinture(
            *application, [&] { QTest::mouseClick(viewport, Qt::LeftButton, {}, point); }, std::move(montre), 60'000,
            calmeMs);
    }
    // A real click on the row of `filtre`, timed until the window shows it.
    MesureJusquALaPeinture cliquerSurLaLigne(const LibraryFilter& filtre)
    {
        const QPoint centre = centreDeLaLigne(filtre);
        return cliquer(colonne().vue()->viewport(), centre, [this, filtre] { return montre(filtre); });
    }

    // The window shows `filtre`: its row painted selected, the grid with as many rows as the
    // row's count, the first of them a photo that passes.
    bool montre(const LibraryFilter& filtre) const
    {
        const ModeleDeLaColonne& modele = colonne().modele();
        const int ligne = modele.ligneDe(filtre);
        if (ligne < 0 || !modele.index(ligne).data(ModeleDeLaColonne::roleSelectionnee).toBool())
            return false;
        const auto premiere = grille().photo(0);
        return grille().rowCount() == compte(filtre) && premiere && TestDeFiltre(filtre)(*premiere);
    }
};

// Clicks on the rows of `filtres` in turn, each timed until the window shows its photos.
void cliquerTourATour(benchmark::State& state, const std::vector<LibraryFilter>& filtres)
{
    Banc& banc = Banc::partage();
    banc.rouvrir();
    MesuresDuBanc mesures(state);
    std::size_t tour = 0;
    for (auto _ : state) {
        const MesureJusquALaPeinture mesure = banc.cliquerSurLaLigne(filtres[tour++ % filtres.size()]);
        if (!mesures.garder(mesure, "the window did not show the filter clicked"))
            break;
    }
    mesures.rapporter();
}

void BM_ClicSurUnStatut(benchmark::State& state)
{
    cliquerTourATour(state, {LibraryFilter::status(PhotoStatus::exporte), LibraryFilter::status(PhotoStatus::pret)});
}
BENCHMARK(BM_ClicSurUnStatut)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_ClicSurUnTag(benchmark::State& state)
{
    cliquerTourATour(
        state, {LibraryFilter::etiquette(QStringLiteral("Filets")), LibraryFilter::etiquette(QStringLiteral("Aube"))});
}
BENCHMARK(BM_ClicSurUnTag)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Down then Up in the column, which the keyboard is on: each row reached is the grid's filter, as
// its click makes it.
void BM_FlecheVersLeStatutVoisin(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.rouvrir();
    const LibraryFilter filtres[]
        = {LibraryFilter::status(PhotoStatus::exporte), LibraryFilter::status(PhotoStatus::pret)};
    QListView& vue = *banc.colonne().vue();
    banc.colonne().choisirFiltre(filtres[1]);
    vue.setFocus(Qt::TabFocusReason);
    jusquALaPeinture::laisserLaFenetreAuRepos(*banc.application);
    MesuresDuBanc mesures(state);
    std::size_t tour = 0;
    for (auto _ : state) {
        const bool versLeBas = tour++ % 2 == 0;
        const LibraryFilter filtre = filtres[versLeBas ? 0 : 1];
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.application, [&] { QTest::keyClick(&vue, versLeBas ? Qt::Key_Down : Qt::Key_Up); },
            [&] { return banc.montre(filtre); }, 60'000, calmeMs);
        if (!mesures.garder(mesure, "the window did not show the row reached"))
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_FlecheVersLeStatutVoisin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// From a status's photos back to every photo, by a click on "Toutes les photos".
void BM_ClicRetourSurToutes(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.rouvrir();
    const LibraryFilter toutes = LibraryFilter::all();
    const std::vector<LibraryFilter> statuts
        = {LibraryFilter::status(PhotoStatus::exporte), LibraryFilter::status(PhotoStatus::pret)};
    MesuresDuBanc mesures(state);
    std::size_t tour = 0;
    for (auto _ : state) {
        if (!banc.choisir(statuts[tour++ % statuts.size()])) {
            state.SkipWithError("the window did not show the status clicked");
            break;
        }
        const MesureJusquALaPeinture mesure = banc.cliquerSurLaLigne(toutes);
        if (!mesures.garder(mesure, "the window did not show every photo"))
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_ClicRetourSurToutes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Every photo selected, then a click on one cell of the grid: until the grid and the inspector show
// that photo alone.
void BM_ClicSurUneCelluleToutEtantSelectionne(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.rouvrir();
    if (!banc.choisir(LibraryFilter::all())) {
        state.SkipWithError("the window did not show every photo");
        return;
    }
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        SelectionDeLaGrille& selection = banc.vueDeLaGrille().selectionDeLaGrille();
        selection.toutSelectionner();
        const auto toutAffiche = [&] {
            return selection.selection().size() == nombreDePhotos
                && qobject_cast<const MultiPhotoInspector*>(banc.contenu().inspecteur().currentWidget()) != nullptr;
        };
        if (!FenetreDeBanc::attendreQue(toutAffiche, 60'000)) {
            state.SkipWithError("the grid did not select every photo");
            break;
        }
        jusquALaPeinture::laisserLaFenetreAuRepos(*banc.application);
        const auto cellules = banc.cellulesEnVue();
        if (cellules.isEmpty()) {
            state.SkipWithError("the grid shows no cell");
            break;
        }
        const auto [photo, centre] = cellules[(tour++ * 5) % cellules.size()];
        const MesureJusquALaPeinture mesure = banc.cliquer(banc.vueDeLaGrille().viewport(), centre, [&] {
            return selection.selection().size() == 1 && selection.selection().contains(photo)
                && selection.estAffichee(photo) && banc.inspecte(photo);
        });
        if (!mesures.garder(mesure, "the window did not show the photo clicked alone"))
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_ClicSurUneCelluleToutEtantSelectionne)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_ComptesApresUnStatut(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto photo = banc.bibliotheque->photos().value(nombreDePhotos / 3);
    const LibraryFilter exportees = LibraryFilter::status(PhotoStatus::exporte);
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        const bool versExportee = tour++ % 2 == 0;
        const qint64 attendu
            = banc.compte(exportees) + (photo->status() == PhotoStatus::exporte ? -1 : 0) + (versExportee ? 1 : 0);
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.application, [&] { photo->setStatus(versExportee ? PhotoStatus::exporte : PhotoStatus::pret); },
            [&] { return banc.compte(exportees) == attendu; });
        if (!mesures.garder(mesure, "the count row did not follow"))
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_ComptesApresUnStatut)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_ComptesApresUnEnregistrementDeFond(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    MesuresDuBanc mesures(state);
    for (auto _ : state) {
        const qint64 total = banc.compte(LibraryFilter::all()) + 500;
        const qint64 aube = banc.compte(LibraryFilter::etiquette(QStringLiteral("Aube"))) + 250;
        const int premiere = banc.suivantes;
        banc.suivantes += 500;
        // A background context saves 500 new photos on a thread of its own; its delivery waits in
        // the main thread's queue, the measure's start.
        const auto sauver = [&] {
            std::thread([&] {
                auto fond = banc.magasin.conteneur->nouveauContexte();
                for (int i = premiere; i < premiere + 500; ++i)
                    fond->insert(unePhoto(i));
                fond->save();
            }).join();
        };
        const MesureJusquALaPeinture mesure = mesurerUneLivraisonJusquALaPeinture(*banc.application, sauver, [&] {
            return banc.compte(LibraryFilter::all()) == total
                && banc.compte(LibraryFilter::etiquette(QStringLiteral("Aube"))) == aube;
        });
        if (!mesures.garder(mesure, "the counts did not follow"))
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_ComptesApresUnEnregistrementDeFond)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
