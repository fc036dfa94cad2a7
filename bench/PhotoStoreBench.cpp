// SPDX-License-Identifier: GPL-3.0-or-later
// The photo store at 100,000 photos, beside the floor of plain SQLite on the same rows: inserting
// them in one save, loading them all (time and bytes per photo), fetching ten by identifier,
// counting a status, reading two properties of every photo, SQLite's quick check of the file,
// and the main thread's share of an import save of 500 photos.
#include "BancsAvecQt.h"
#include "Library/Photos/Bibliotheque.h"

#include "MagasinTemporaire.h"
#include "PlancherSQLite.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>
#include <string_view>
#include <thread>

namespace {

constexpr int nombreDePhotos = 100'000;

std::shared_ptr<Photo> photoRemplie(int i)
{
    auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
        QStringLiteral("/home/photographe/Photos/2026/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
    photo->setTitre(QStringLiteral("Fishermen mending nets at dawn in the harbour %1").arg(i));
    photo->setCaptionEN(QStringLiteral(
        "Fishermen mend their nets on the quay at dawn before the boats go out; gulls wait on the harbour wall."));
    photo->setTagsEN({QStringLiteral("harbour"), QStringLiteral("fishermen"), QStringLiteral("nets"),
        QStringLiteral("dawn"), QStringLiteral("boats")});
    photo->setCity(QStringLiteral("Concarneau"));
    photo->setCountry(QStringLiteral("France"));
    photo->setDateTaken(QDateTime::currentDateTimeUtc());
    photo->setLatitude(47.87);
    photo->setLongitude(-3.92);
    photo->setStatusRaw(
        i % 3 == 0 ? QStringLiteral("pret") : (i % 3 == 1 ? QStringLiteral("aTraiter") : QStringLiteral("erreur")));
    photo->setImportBatchName(QStringLiteral("Lot %1").arg(i / 500));
    photo->setAutresLangues(
        QByteArrayLiteral("{\"de\":{\"legende\":\"Fischer\",\"motsCles\":[\"Hafen\"],\"titre\":\"Fischer\"}}"));
    return photo;
}

size_t octetsAlloues()
{
    return mallinfo2().uordblks;
}

// One store of 100,000 photos shared by the reading benchmarks, and its identifiers; closed once
// filled, as each benchmark opens its own.
struct Bibliotheque100000 {
    MagasinTemporaire magasin;
    std::vector<QUuid> identifiants = magasin.remplir(nombreDePhotos, photoRemplie);

    Bibliotheque100000() { magasin.conteneur.reset(); }
    static Bibliotheque100000& instance()
    {
        static Bibliotheque100000 bibliotheque;
        return bibliotheque;
    }
};

void BM_Plancher_Inserer(benchmark::State& state)
{
    std::vector<PlancherSQLite::Ligne> lignes;
    {
        sqlite3* base = PlancherSQLite::ouvrir(Bibliotheque100000::instance().magasin.configuration.chemin);
        lignes = PlancherSQLite::lire(base, Photo::entite());
        sqlite3_close(base);
    }
    for (auto _ : state) {
        state.PauseTiming();
        MagasinTemporaire magasin; // the same table and indexes
        magasin.conteneur.reset();
        sqlite3* base = PlancherSQLite::ouvrir(magasin.configuration.chemin);
        state.ResumeTiming();
        PlancherSQLite::inserer(base, Photo::entite(), lignes);
        state.PauseTiming();
        sqlite3_close(base);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Plancher_Inserer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsererEtEnregistrer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        MagasinTemporaire magasin;
        auto& conteneur = magasin.conteneur;
        QList<std::shared_ptr<Photo>> photos;
        for (int i = 0; i < nombreDePhotos; ++i)
            photos.push_back(photoRemplie(i));
        state.ResumeTiming();
        for (const auto& photo : std::as_const(photos))
            conteneur->mainContext().insert(photo);
        conteneur->mainContext().save();
        state.PauseTiming();
        photos.clear();
        conteneur.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsererEtEnregistrer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Plancher_ChargerTout(benchmark::State& state)
{
    const QString chemin = Bibliotheque100000::instance().magasin.configuration.chemin;
    for (auto _ : state) {
        const size_t avant = octetsAlloues();
        sqlite3* base = PlancherSQLite::ouvrir(chemin);
        auto lignes = PlancherSQLite::lire(base, Photo::entite());
        if (lignes.size() != nombreDePhotos)
            state.SkipWithError("wrong count");
        state.counters["octetsParPhoto"] = double(octetsAlloues() - avant) / nombreDePhotos;
        state.PauseTiming();
        sqlite3_close(base);
        lignes.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Plancher_ChargerTout)->Unit(benchmark::kMillisecond)->Iterations(3);

// SQLite's quick check of the whole store file (every page read, no index compared with its
// table), on a fresh connection each time; the file's size beside it.
void BM_VerificationRapide(benchmark::State& state)
{
    const QString chemin = Bibliotheque100000::instance().magasin.configuration.chemin;
    for (auto _ : state) {
        sqlite3* base = PlancherSQLite::ouvrir(chemin);
        sqlite3_stmt* verification = nullptr;
        sqlite3_prepare_v2(base, "PRAGMA quick_check", -1, &verification, nullptr);
        if (sqlite3_step(verification) != SQLITE_ROW
            || std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(verification, 0))) != "ok")
            state.SkipWithError("quick check failed");
        sqlite3_finalize(verification);
        state.PauseTiming();
        sqlite3_close(base);
        state.ResumeTiming();
    }
    state.counters["megaOctets"] = double(QFileInfo(chemin).size()) / 1e6;
}
BENCHMARK(BM_VerificationRapide)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every row of the photo table stepped through once without decoding, the read that any full
// load of the library makes anyway, for comparison with the check.
void BM_Plancher_ParcourirLesLignes(benchmark::State& state)
{
    const QString chemin = Bibliotheque100000::instance().magasin.configuration.chemin;
    const QByteArray sql = QStringLiteral("SELECT * FROM %1").arg(Photo::entite().table()).toUtf8();
    for (auto _ : state) {
        sqlite3* base = PlancherSQLite::ouvrir(chemin);
        sqlite3_stmt* lecture = nullptr;
        sqlite3_prepare_v2(base, sql.constData(), -1, &lecture, nullptr);
        int lignes = 0;
        while (sqlite3_step(lecture) == SQLITE_ROW)
            ++lignes;
        if (lignes != nombreDePhotos)
            state.SkipWithError("wrong count");
        sqlite3_finalize(lecture);
        state.PauseTiming();
        sqlite3_close(base);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Plancher_ParcourirLesLignes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChargerToutesLesPhotos(benchmark::State& state)
{
    const auto configuration = Bibliotheque100000::instance().magasin.configuration;
    for (auto _ : state) {
        // Opening the store and fetching every photo, newest first, as the library list does.
        const size_t avant = octetsAlloues();
        auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), configuration);
        auto photos = conteneur->mainContext().fetch<Photo>(TriDeRecherche{QStringLiteral("importedAt"), false});
        if (photos.size() != nombreDePhotos)
            state.SkipWithError("wrong count");
        state.counters["octetsParPhoto"] = double(octetsAlloues() - avant) / nombreDePhotos;
        benchmark::DoNotOptimize(photos);
        state.PauseTiming();
        photos.clear();
        conteneur.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChargerToutesLesPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChercherDixParIdentifiant(benchmark::State& state)
{
    auto& bibliotheque = Bibliotheque100000::instance();
    auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), bibliotheque.magasin.configuration);
    std::mt19937 hasard(15);
    std::uniform_int_distribution<size_t> position(0, bibliotheque.identifiants.size() - 1);
    for (auto _ : state) {
        state.PauseTiming();
        QSet<QUuid> dix;
        while (dix.size() < 10)
            dix.insert(bibliotheque.identifiants[position(hasard)]);
        state.ResumeTiming();
        auto photos = conteneur->mainContext().fetch<Photo>(dix);
        if (photos.size() != 10)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_ChercherDixParIdentifiant)->Unit(benchmark::kMicrosecond);

void BM_CompterUnStatut(benchmark::State& state)
{
    auto conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), Bibliotheque100000::instance().magasin.configuration);
    const auto pret = PredicatDeRecherche::egal(QStringLiteral("statusRaw"), QStringLiteral("pret"));
    for (auto _ : state)
        if (conteneur->mainContext().fetchCount<Photo>(pret) != (nombreDePhotos + 2) / 3)
            state.SkipWithError("wrong count");
}
BENCHMARK(BM_CompterUnStatut)->Unit(benchmark::kMillisecond);

// One pass over every photo reading two properties through their accessors (observed, checked
// for the thread), as a sort or a pass of a view over the whole library does.
void BM_LireDeuxChampsDeToutes(benchmark::State& state)
{
    auto conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), Bibliotheque100000::instance().magasin.configuration);
    const auto photos = conteneur->mainContext().fetch<Photo>();
    if (photos.size() != nombreDePhotos)
        state.SkipWithError("wrong count");
    for (auto _ : state) {
        qint64 somme = 0;
        for (const auto& photo : photos)
            somme += photo->importedAt().toMSecsSinceEpoch() + photo->titre().size();
        benchmark::DoNotOptimize(somme);
    }
}
BENCHMARK(BM_LireDeuxChampsDeToutes)->Unit(benchmark::kMillisecond);

// An import saves 500 photos from its own context; the main thread then takes them in (merge,
// the library's list). Only the main thread's part is timed.
void BM_EnregistrementDImport_FilPrincipal(benchmark::State& state)
{
    MagasinTemporaire magasin(Bibliotheque100000::instance().magasin.configuration.chemin);
    auto& conteneur = magasin.conteneur;
    Bibliotheque bibliotheque(conteneur);
    int suivante = nombreDePhotos;
    for (auto _ : state) {
        state.PauseTiming();
        std::thread([&] {
            auto fond = conteneur->nouveauContexte();
            for (int i = 0; i < 500; ++i)
                fond->insert(photoRemplie(suivante++));
            fond->save();
        }).join();
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        if (bibliotheque.photos().size() != suivante)
            state.SkipWithError("the import did not reach the library");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnregistrementDImport_FilPrincipal)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return executerLesBancsAvecQt(argc, argv);
}
