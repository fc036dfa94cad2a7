// SPDX-License-Identifier: GPL-3.0-or-later
// Inserting 100,000 photos in one save, and loading them all with every property.
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

std::shared_ptr<Photo> photoRemplie(int i)
{
    auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i), QStringLiteral("/home/photographe/Photos/2026/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
    photo->setTitre(QStringLiteral("Fishermen mending nets at dawn in the harbour %1").arg(i));
    photo->setCaptionEN(QStringLiteral("Fishermen mend their nets on the quay at dawn before the boats go out; gulls wait on the harbour wall."));
    photo->setTagsEN({QStringLiteral("harbour"), QStringLiteral("fishermen"), QStringLiteral("nets"), QStringLiteral("dawn"), QStringLiteral("boats")});
    photo->setCity(QStringLiteral("Concarneau"));
    photo->setCountry(QStringLiteral("France"));
    photo->setDateTaken(QDateTime::currentDateTimeUtc());
    photo->setLatitude(47.87);
    photo->setLongitude(-3.92);
    photo->setAutresLangues(QByteArrayLiteral("{\"de\":{\"legende\":\"Fischer\",\"motsCles\":[\"Hafen\"],\"titre\":\"Fischer\"}}"));
    return photo;
}

void remplir(ModelContext& contexte)
{
    for (int i = 0; i < nombreDePhotos; ++i)
        contexte.insert(photoRemplie(i));
    contexte.save();
}

void BM_InsererEtEnregistrer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dossier;
        auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store")));
        state.ResumeTiming();
        remplir(conteneur->mainContext());
    }
}
BENCHMARK(BM_InsererEtEnregistrer)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChargerToutesLesPhotos(benchmark::State& state)
{
    QTemporaryDir dossier;
    const auto configuration = ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store"));
    {
        auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), configuration);
        remplir(conteneur->mainContext());
    }
    for (auto _ : state) {
        // Opening the store and fetching every photo, newest first, as the library list does.
        auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), configuration);
        auto photos = conteneur->mainContext().fetch<Photo>(TriDeRecherche{QStringLiteral("importedAt"), false});
        if (photos.size() != nombreDePhotos)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(photos);
        state.PauseTiming();
        photos.clear();
        conteneur.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChargerToutesLesPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
