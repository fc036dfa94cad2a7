// SPDX-License-Identifier: GPL-3.0-or-later
// The left column over 100,000 photos, its counts in step with the library (goal: one frame,
// 16 ms, on the main thread):
// - after one photo's status changed in the main context;
// - after a background context saved 500 new photos.
#include "BancDeVues.h"
#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRunnable>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

std::shared_ptr<Photo> unePhoto(int i)
{
    auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
        QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
    photo->setStatus(PhotoStatus(i % 6));
    photo->setImportBatchName(QStringLiteral("Import du 2026-0%1-01").arg(1 + i % 9));
    photo->setEtiquettes({QStringLiteral("Port"), i % 2 ? QStringLiteral("Filets") : QStringLiteral("Aube")});
    photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
    return photo;
}

struct Banc {
    MagasinTemporaire magasin;
    QTemporaryDir dossier;
    std::unique_ptr<UserDefaults> defauts;
    std::unique_ptr<ListeDesEtiquettes> liste;
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<MemoListes> memo;
    std::unique_ptr<ColonneDeGauche> colonne;
    int suivantes = nombreDePhotos;

    Banc()
    {
        magasin.remplir(nombreDePhotos, unePhoto);
        defauts = std::make_unique<UserDefaults>(dossier.path() + QStringLiteral("/preferences.json"));
        liste = std::make_unique<ListeDesEtiquettes>(defauts.get());
        for (const char* tag : {"Port", "Filets", "Aube"})
            liste->ajouter(QString::fromUtf8(tag));
        bibliotheque = std::make_unique<Bibliotheque>(magasin.conteneur);
        memo = std::make_unique<MemoListes>(*bibliotheque);
        // SANS_COLONNE: the memo alone, to tell its share from the column's.
        if (!qEnvironmentVariableIsSet("SANS_COLONNE"))
            colonne = std::make_unique<ColonneDeGauche>(*memo, *liste, *defauts);
        (void)memo->statistiques();
        (void)memo->comptesDesTags();
        QCoreApplication::processEvents();
    }

    [[nodiscard]] qint64 total() const { return colonne ? colonne->modele().entrees().value(0).compte : 0; }

    static Banc& partage()
    {
        static Banc banc;
        return banc;
    }
};

void BM_ComptesApresUnStatut(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto photo = banc.bibliotheque->photos().value(nombreDePhotos / 3);
    const int ligne = banc.colonne->modele().ligneDe(LibraryFilter::status(PhotoStatus::exporte));
    int tour = 0;
    qint64 avant = -1;
    for (auto _ : state) {
        photo->setStatus(tour++ % 2 ? PhotoStatus::pret : PhotoStatus::exporte);
        QCoreApplication::processEvents();
        const qint64 compte = banc.colonne->modele().entrees().value(ligne).compte;
        if (compte == avant)
            state.SkipWithError("the count row did not follow");
        avant = compte;
    }
}
BENCHMARK(BM_ComptesApresUnStatut)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ComptesApresUnEnregistrementDeFond(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    qint64 statistiques = 0;
    qint64 tags = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 avant = banc.total();
        // A background context on a pool thread saves 500 new photos; what it announces reaches
        // the main thread as a queued delivery, timed from here.
        const int premiere = banc.suivantes;
        banc.suivantes += 500;
        auto* tache = QRunnable::create([&banc, premiere] {
            auto fond = banc.magasin.conteneur->nouveauContexte();
            for (int i = 0; i < 500; ++i)
                fond->insert(unePhoto(premiere + i));
            fond->save();
        });
        QThreadPool pool;
        pool.start(tache);
        pool.waitForDone();
        state.ResumeTiming();
        // The delivery, then the column's reading, each a turn of the loop.
        for (int tour = 0; tour < 4 && (!banc.colonne || banc.total() != avant + 500); ++tour)
            QCoreApplication::processEvents();
        QElapsedTimer chrono;
        if (!banc.colonne) {
            // The memo alone, its parts apart.
            chrono.start();
            (void)banc.memo->statistiques();
            statistiques += chrono.nsecsElapsed();
            chrono.restart();
            (void)banc.memo->comptesDesTags();
            tags += chrono.nsecsElapsed();
            continue;
        }
        if (banc.total() != avant + 500) {
            state.SkipWithError("the total did not follow");
            break;
        }
    }
    const auto ms = [&](qint64 ns) { return double(ns) / 1e6 / double(state.iterations()); };
    if (!banc.colonne) {
        state.counters["statistiques_ms"] = ms(statistiques);
        state.counters["tags_ms"] = ms(tags);
    }
}
BENCHMARK(BM_ComptesApresUnEnregistrementDeFond)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer(argc, argv);
}
