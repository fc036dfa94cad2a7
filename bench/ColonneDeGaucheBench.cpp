// SPDX-License-Identifier: GPL-3.0-or-later
// The left column in the main window over 100,000 photos, each case timed until the window has
// painted its result (goal: no stretch of the main thread over one frame, 16 ms):
// - a click on a status row: the grid shows that status's photos and the row shows selected;
// - a click on a tag row: the same for a tag;
// - Down or Up in the column the keyboard is on, from row to row: the same for the row reached;
//   each run of these three in a window opened afresh over the library read again, so that its first
//   click or key is the first one after the library's list came (the worst stretch, tranche_max_ms);
// - one photo's status changed in the main context: the column paints the new count;
// - a background context saved 500 new photos, with tags: from the save's delivery to the main
//   thread until the column paints the new counts.
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "JusquALaPeinture.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"

#include <QListView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr int nombreDePhotos = 100'000;

// Photo `i`: a status in turn, one of nine import batches, and tags ("Port" one in four, "Filets"
// one in three, "Aube" one in two).
std::shared_ptr<Photo> unePhoto(int i)
{
    auto photo = BancDeVues::photo(i);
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

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    int suivantes = nombreDePhotos;

    Banc()
    {
        magasin.remplir(nombreDePhotos, unePhoto);
        for (const char* tag : {"Port", "Filets", "Aube"})
            etiquettes.ajouter(QString::fromUtf8(tag));
        ouvrir();
        jusquALaPeinture::laisserLaFenetreAuRepos(*fenetre);
    }

    // The window closed, then opened again over the library read again, as at start.
    void rouvrir()
    {
        fenetre.reset();
        ouvrir();
        jusquALaPeinture::laisserLaFenetreAuRepos(*fenetre);
    }

    ColonneDeGauche& colonne() const { return fenetre->colonne(); }
    const ModeleDeLaGrille& grille() const { return fenetre->panneauDeLaGrille().modele(); }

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
        const LibraryFilter filtre = filtres[tour++ % filtres.size()];
        const QPoint centre = banc.centreDeLaLigne(filtre);
        QWidget* viewport = banc.colonne().vue()->viewport();
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.fenetre, [&] { QTest::mouseClick(viewport, Qt::LeftButton, {}, centre); },
            [&] { return banc.montre(filtre); });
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
    cliquerTourATour(state,
        {LibraryFilter::etiquette(QStringLiteral("Filets")), LibraryFilter::etiquette(QStringLiteral("Aube"))});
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
    jusquALaPeinture::laisserLaFenetreAuRepos(*banc.fenetre);
    MesuresDuBanc mesures(state);
    std::size_t tour = 0;
    for (auto _ : state) {
        const bool versLeBas = tour++ % 2 == 0;
        const LibraryFilter filtre = filtres[versLeBas ? 0 : 1];
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.fenetre, [&] { QTest::keyClick(&vue, versLeBas ? Qt::Key_Down : Qt::Key_Up); },
            [&] { return banc.montre(filtre); });
        if (!mesures.garder(mesure, "the window did not show the row reached"))
            break;
    }
    mesures.rapporter();
}
BENCHMARK(BM_FlecheVersLeStatutVoisin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_ComptesApresUnStatut(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto photo = banc.bibliotheque->photos().value(nombreDePhotos / 3);
    const LibraryFilter exportees = LibraryFilter::status(PhotoStatus::exporte);
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        const bool versExportee = tour++ % 2 == 0;
        const qint64 attendu = banc.compte(exportees) + (photo->status() == PhotoStatus::exporte ? -1 : 0)
            + (versExportee ? 1 : 0);
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.fenetre, [&] { photo->setStatus(versExportee ? PhotoStatus::exporte : PhotoStatus::pret); },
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
        const MesureJusquALaPeinture mesure = mesurerUneLivraisonJusquALaPeinture(*banc.fenetre, sauver, [&] {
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
