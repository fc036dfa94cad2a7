// SPDX-License-Identifier: GPL-3.0-or-later
// 100,000 photos in the library, list model and counts; one keystroke in the caption field of the
// single-photo inspector: the time on the main thread from the write of the text until the
// inspector's step after the edit has tested the promotion and saved, the list has marked the
// photo's row and the counts are asked for again, computed anew when something they read changed
// (goal: one frame, 16 ms).
#include "BancsAvecQt.h"
#include "Library/ModeleDesPhotos.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/CalculSuivi.h"
#include "Models/Calculs/LibraryStats.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/EditionsDUnePhoto.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

void BM_UneFrappeDansLaLegende(benchmark::State& state)
{
    QTemporaryDir dossier;
    auto conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store")));
    auto& contexte = conteneur->mainContext();
    std::shared_ptr<Photo> montree;
    for (int i = 0; i < nombreDePhotos; ++i) {
        auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
            QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
        photo->setTitre(QStringLiteral("Fishermen mending nets at dawn %1").arg(i));
        photo->setCity(QStringLiteral("Concarneau"));
        photo->setTagsEN({QStringLiteral("harbour"), QStringLiteral("nets"), QStringLiteral("dawn")});
        photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
        contexte.insert(photo);
        if (i == nombreDePhotos / 2)
            montree = photo;
    }
    contexte.save();

    Bibliotheque bibliotheque(conteneur);
    ModeleDesPhotos modele(bibliotheque);
    int lignesMarquees = 0;
    QObject::connect(&modele, &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& debut, const QModelIndex& fin) { lignesMarquees += fin.row() - debut.row() + 1; });
    UserDefaults defaults(dossier.filePath(QStringLiteral("reglages.json")));
    AppSettings settings(defaults, {QStringLiteral("fr")});
    QUndoStack pile;
    EditionsDUnePhoto editions(contexte, &pile, settings);
    editions.montrer(montree);
    const Liaison<QString> legende = EditionsDUnePhoto::liaisonTexte(montree, &Photo::captionEN, &Photo::setCaptionEN);
    // The counts as the main window keeps them: computed again when something they read changed.
    CalculSuivi<qint64, LibraryStats> memoDesComptes;
    const auto comptes = [&]() -> const LibraryStats& {
        return memoDesComptes.valeur(
            bibliotheque.revision(), [&] { return LibraryStats::compute(bibliotheque.photos()); });
    };
    (void)comptes();

    QElapsedTimer chrono;
    double partDesComptes = 0;
    QString texte = QStringLiteral("Fishermen mending nets");
    for (auto _ : state) {
        texte.append(QLatin1Char('a' + char(texte.size() % 26)));
        lignesMarquees = 0;
        chrono.start();
        legende.ecrire(texte);
        while ((lignesMarquees == 0 || contexte.hasChanges()) && !chrono.hasExpired(10'000))
            QCoreApplication::processEvents();
        const qint64 avantLesComptes = chrono.nsecsElapsed();
        (void)comptes();
        const qint64 fin = chrono.nsecsElapsed();
        state.SetIterationTime(double(fin) / 1e9);
        partDesComptes += double(fin - avantLesComptes) / 1e6;
        if (lignesMarquees == 0 || contexte.hasChanges()) {
            state.SkipWithError("the keystroke was not saved and shown in time");
            break;
        }
    }
    state.counters["comptes_ms"] = benchmark::Counter(partDesComptes / double(state.iterations()));
    if (comptes().total != nombreDePhotos)
        state.SkipWithError("wrong count");
}
BENCHMARK(BM_UneFrappeDansLaLegende)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    return executerLesBancsAvecQt(argc, argv);
}
