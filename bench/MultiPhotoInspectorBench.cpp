// SPDX-License-Identifier: GPL-3.0-or-later
// 10,000 photos selected in a library of as many, in the multi-photo inspector: the summary of the
// selection computed from scratch (goal: 100 ms), one photo more folded into the kept summary
// (goal: 1 ms), and one switch of the batch entry applied to every photo until saved, in slices:
// snapshots before, the batch values written, snapshots after, the save (goal: 1 s).
// BM_SaisiePendantLeResume: all 100,000 photos of a library selected, a change of one of them made
// the summary again in slices, and meanwhile one switch of the entry applied to every photo: the
// turn that hands the batch over (`tour_ms`, goal: under one frame, 16 ms) and, beside it, what
// finding the 100,000 photos again by identifier in the store would add to it (`par_identifiants_ms`).
#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Inspector/ResumeDuLot.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "BancDeVues.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 10'000;

// A library on a temporary store whose photos share some values and differ on others.
struct Bibliotheque10000 {
    explicit Bibliotheque10000(int nombre = nombreDePhotos)
        : conteneur(ModelContainer::ouvrir(schemaDeLaBibliotheque(),
            ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store"))))
    {
        auto& contexte = conteneur->mainContext();
        const QByteArray allemand = FicheDeLangue::fusionnerDansAutresLangues(
            {QStringLiteral("Hafen"), QString(), {QStringLiteral("Meer")}}, MetadataLanguage::allemand, {});
        for (int i = 0; i < nombre + 1; ++i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
                QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
            photo->setTitre(QStringLiteral("Fishermen mending nets at dawn %1").arg(i % 3));
            photo->setCity(QStringLiteral("Concarneau"));
            photo->setCountry(QStringLiteral("France"));
            photo->setCredit(QStringLiteral("AFP"));
            photo->setTagsEN({QStringLiteral("harbour"), QStringLiteral("nets"), QStringLiteral("dawn")});
            photo->setTagsFR({QStringLiteral("port"), QStringLiteral("filets")});
            photo->setDateTaken(QDateTime(QDate(2024, 5, 1), QTime(6, i % 60)));
            if (i % 2 == 0)
                photo->setAutresLangues(allemand);
            contexte.insert(photo);
            photos.append(photo);
        }
        contexte.save();
        plus = photos.takeLast();
    }
    QTemporaryDir dossier;
    std::shared_ptr<ModelContainer> conteneur;
    QList<std::shared_ptr<Photo>> photos;
    std::shared_ptr<Photo> plus;
};

void BM_ResumeDeLaSelection(benchmark::State& state)
{
    Bibliotheque10000 bibliotheque;
    // As the inspector computes it: outside any tracking, the change feed standing for the photos.
    for (auto _ : state) {
        const ResumeDuLot resume = ResumeDuLot::resumer(bibliotheque.photos);
        benchmark::DoNotOptimize(resume.ids.size());
    }
}
BENCHMARK(BM_ResumeDeLaSelection)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_UnePhotoDePlus(benchmark::State& state)
{
    Bibliotheque10000 bibliotheque;
    const ResumeDuLot resume = ResumeDuLot::resumer(bibliotheque.photos);
    for (auto _ : state) {
        ResumeDuLot copie = resume;
        copie.ajouter(*bibliotheque.plus);
        copie.commune = copie.calculerCommune();
        benchmark::DoNotOptimize(copie.ids.size());
    }
}
BENCHMARK(BM_UnePhotoDePlus)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_UnInterrupteurApplique(benchmark::State& state)
{
    Bibliotheque10000 bibliotheque;
    UserDefaults defaults(bibliotheque.dossier.filePath(QStringLiteral("reglages.json")));
    UserDefaults::setStandard(&defaults);
    AppSettings settings(defaults, {QStringLiteral("fr")});
    QUndoStack pile;
    MultiPhotoInspector inspecteur(bibliotheque.conteneur->mainContext(), &pile, settings, nullptr);
    inspecteur.setPhotos(bibliotheque.photos);
    QElapsedTimer chrono;
    bool oui = true;
    for (auto _ : state) {
        SaisieDuLot saisie = inspecteur.saisie();
        saisie.modele = oui;
        chrono.start();
        inspecteur.setSaisie(saisie);
        // A batch this large is applied and saved in slices, the loop turning between them.
        while (!FileDesLots::estVide())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(chrono.nsecsElapsed()) / 1e9);
        if (inspecteur.saisie().modele != oui || bibliotheque.conteneur->mainContext().hasChanges()) {
            state.SkipWithError("the switch was not applied and saved");
            break;
        }
        oui = !oui;
    }
    state.counters["etapes"] = double(pile.count());
    UserDefaults::setStandard(nullptr);
}
BENCHMARK(BM_UnInterrupteurApplique)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_SaisiePendantLeResume(benchmark::State& state)
{
    Bibliotheque10000 bibliotheque(100'000);
    auto& contexte = bibliotheque.conteneur->mainContext();
    UserDefaults defaults(bibliotheque.dossier.filePath(QStringLiteral("reglages.json")));
    UserDefaults::setStandard(&defaults);
    AppSettings settings(defaults, {QStringLiteral("fr")});
    QUndoStack pile;
    MultiPhotoInspector inspecteur(contexte, &pile, settings, nullptr);
    inspecteur.setPhotos(bibliotheque.photos);
    const auto auRepos = [&] {
        while (inspecteur.enAttenteDuResume() || !FileDesLots::estVide())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    auRepos();
    std::vector<double> tours, parIdentifiants;
    bool oui = true;
    int tour = 0;
    for (auto _ : state) {
        // A selected photo changes: its summary is made again in slices.
        bibliotheque.photos[1]->setCity(QStringLiteral("Brest %1").arg(tour++));
        contexte.save();
        while (!inspecteur.enAttenteDuResume())
            QCoreApplication::processEvents();
        SaisieDuLot saisie = inspecteur.saisie();
        saisie.modele = oui;
        QElapsedTimer chrono;
        chrono.start();
        inspecteur.setSaisie(saisie);
        tours.push_back(double(chrono.nsecsElapsed()) / 1e6);
        state.SetIterationTime(double(chrono.nsecsElapsed()) / 1e9);
        chrono.start();
        const auto trouvees = photosAvecIdentifiants(inspecteur.idsDeLaSaisie(), contexte).valeurOu({});
        parIdentifiants.push_back(double(chrono.nsecsElapsed()) / 1e6);
        auRepos();
        if (trouvees.size() != bibliotheque.photos.size()
            || !std::all_of(bibliotheque.photos.cbegin(), bibliotheque.photos.cend(),
                [oui](const std::shared_ptr<Photo>& photo) { return photo->modelRelease() == oui; })) {
            state.SkipWithError("the switch did not reach every photo");
            break;
        }
        oui = !oui;
    }
    const auto pire = [](const std::vector<double>& valeurs) {
        return valeurs.empty() ? 0.0 : *std::max_element(valeurs.cbegin(), valeurs.cend());
    };
    state.counters["tour_max_ms"] = pire(tours);
    state.counters["par_identifiants_max_ms"] = pire(parIdentifiants);
    UserDefaults::setStandard(nullptr);
}
BENCHMARK(BM_SaisiePendantLeResume)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer(argc, argv);
}
