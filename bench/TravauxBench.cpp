// SPDX-License-Identifier: GPL-3.0-or-later
// 100,000 target photos: what the analysis sheet derives at a refresh (photos to analyse and
// complete ones, their shared context) and what the translation sheet counts (goal: under 100 ms
// each, since a refresh runs at most once per turn of the event loop). The sheets read the photos
// untracked inside their tracked refresh; the last benchmark times the same sort with every read
// tracked, for comparison.
#include "BancsAvecQt.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Views/Sheets/Travaux/ChoixDeLAnalyse.h"
#include "Views/Sheets/Travaux/DecompteDeTraduction.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

// A library of photos in every state: a third complete in English, a third with an English title
// only, a third with German text only; contexts of two kinds.
struct Bibliotheque100k {
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    QList<std::shared_ptr<Photo>> photos;

    Bibliotheque100k()
    {
        auto& contexte = conteneur->mainContext();
        photos.reserve(nombreDePhotos);
        for (int i = 0; i < nombreDePhotos; ++i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
                QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
            photo->setContextNote(i % 2 == 0 ? QStringLiteral("Mariage") : QStringLiteral("Concert"));
            switch (i % 3) {
            case 0:
                photo->setTitre(QStringLiteral("Fishermen mending nets %1").arg(i));
                photo->setCaptionEN(QStringLiteral("Fishermen mending their nets on the quay at dawn."));
                photo->setTagsEN({QStringLiteral("harbour"), QStringLiteral("nets")});
                photo->setPrimaryCategory(QStringLiteral("01000000"));
                photo->setSecondaryCategory(QStringLiteral("01001000"));
                photo->setCity(QStringLiteral("Concarneau"));
                photo->setRegion(QStringLiteral("Bretagne"));
                photo->setCountry(QStringLiteral("France"));
                photo->setCodePays(QStringLiteral("FR"));
                break;
            case 1: photo->setTitre(QStringLiteral("Harbour %1").arg(i)); break;
            default:
                photo->enregistrerFiche(
                    {QStringLiteral("Hafen %1").arg(i), QStringLiteral("Boote"), {}}, MetadataLanguage::allemand);
                break;
            }
            contexte.insert(photo);
            photos.append(photo);
        }
        contexte.save();
    }
};

Bibliotheque100k& bibliotheque()
{
    static Bibliotheque100k b;
    return b;
}

void BM_PhotosAAnalyserEtCompletes(benchmark::State& state)
{
    const auto& photos = bibliotheque().photos;
    for (auto _ : state) {
        const auto tri = ChoixDeLAnalyse::trier(photos, MetadataLanguage::anglais, false);
        const auto contexte = ChoixDeLAnalyse::contexteCommun(tri.photosAAnalyser);
        benchmark::DoNotOptimize(tri.photosCompletes.size());
        benchmark::DoNotOptimize(contexte.multiples);
    }
}
BENCHMARK(BM_PhotosAAnalyserEtCompletes)->Unit(benchmark::kMillisecond);

void BM_PhotosAAnalyserSousObservation(benchmark::State& state)
{
    const auto& photos = bibliotheque().photos;
    for (auto _ : state) {
        suivreLesChangements(
            [&] {
                const auto tri = ChoixDeLAnalyse::trier(photos, MetadataLanguage::anglais, false);
                benchmark::DoNotOptimize(ChoixDeLAnalyse::contexteCommun(tri.photosAAnalyser).multiples);
            },
            [] {});
    }
}
BENCHMARK(BM_PhotosAAnalyserSousObservation)->Unit(benchmark::kMillisecond);

void BM_DecompteDeTraduction(benchmark::State& state)
{
    const auto& photos = bibliotheque().photos;
    const QList<MetadataLanguage> servies{MetadataLanguage::anglais, MetadataLanguage::francais};
    for (auto _ : state) {
        const auto decompte = DecompteDeTraduction::de(photos, MetadataLanguage::francais, servies);
        benchmark::DoNotOptimize(decompte.aTraduire.size());
    }
}
BENCHMARK(BM_DecompteDeTraduction)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return executerLesBancsAvecQt(argc, argv);
}
