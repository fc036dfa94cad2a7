// SPDX-License-Identifier: GPL-3.0-or-later
// An import of 1,000 JPEG photos of 2400 x 1600 pixels carrying IPTC and EXIF metadata into an
// empty store: the whole run through ImportService (photos per second), and the same work stage
// by stage (grouping, parallel reading of facts and thumbnails, records with their thumbnail
// files, saves), each stage's share of the time given as a counter. The whole run is timed beside
// vipsthumbnail making 640-pixel thumbnails of the same 1,000 files, in turns.
#include "BancsAvecQt.h"
#include "Files/Import/ImportService.h"
#include "Files/Import/Importeur.h"
#include "LancerUnProgramme.h"
#include "Library/Disque/SignetsDeFichiers.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/Defaults/UserDefaults.h"

#include <QCoro/QCoroTask>

#include "MagasinTemporaire.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr int nombreDePhotos = 1000;

// The photos, made once: one noisy picture with a caption, keywords, a city and camera EXIF,
// copied under 1,000 names.
const QString& dossierDesPhotos()
{
    static QTemporaryDir dossier;
    static const QString chemin = [] {
        const QString photos = dossier.filePath(u"photos"_s);
        QDir().mkpath(photos);
        const QString modele = dossier.filePath(u"modele.jpg"_s);
        if (!lancer(u"convert"_s,
                {u"-size"_s, u"2400x1600"_s, u"gradient:orange-navy"_s, u"-attenuate"_s, u"0.4"_s, u"+noise"_s,
                    u"Gaussian"_s, u"-quality"_s, u"90"_s, modele})
            || !lancer(u"exiftool"_s,
                {u"-q"_s, u"-overwrite_original"_s, u"-Make=Fujifilm"_s, u"-Model=X-T5"_s,
                    u"-ExifIFD:DateTimeOriginal=2024:05:01 10:00:00"_s, u"-ExifIFD:FNumber=2.8"_s,
                    u"-IPTC:Caption-Abstract=A fishing boat back in the harbour at dawn"_s, u"-IPTC:Keywords=boat"_s,
                    u"-IPTC:Keywords=harbour"_s, u"-IPTC:Keywords=dawn"_s, u"-IPTC:City=Marseille"_s,
                    u"-IPTC:By-line=Marie"_s, modele})) {
            std::fprintf(stderr, "convert or exiftool failed\n");
            std::abort();
        }
        for (int i = 0; i < nombreDePhotos; ++i)
            QFile::copy(modele, photos + u"/IMG_%1.jpg"_s.arg(i, 4, 10, QChar(u'0')));
        return photos;
    }();
    return chemin;
}

// Runs a nested event loop until the task ends: the main thread sleeps between events.
template <class T>
T attendre(QCoro::Task<T> tache)
{
    return QCoro::waitFor(std::move(tache));
}

// vipsthumbnail over the same files, into a folder of its own: seconds taken.
double vignettesDeVips(const QString& photos)
{
    QTemporaryDir sortie;
    QStringList arguments;
    const auto fichiers = QDir(photos).entryList({u"*.jpg"_s}, QDir::Files, QDir::Name);
    for (const auto& nom : fichiers)
        arguments.push_back(QDir(photos).filePath(nom));
    arguments += {u"--size"_s, u"640"_s, u"-o"_s, sortie.filePath(u"%s.jpg"_s)};
    QElapsedTimer minuteur;
    minuteur.start();
    if (!lancer(u"vipsthumbnail"_s, arguments)) {
        std::fprintf(stderr, "vipsthumbnail failed\n");
        std::abort();
    }
    return double(minuteur.nsecsElapsed()) / 1e9;
}

// A fresh empty store and thumbnail folder for one iteration.
struct MagasinVide : MagasinTemporaire {
    MagasinVide() { definirLeDossierDesVignettes(dossier.filePath(u"vignettes"_s)); }
    ~MagasinVide()
    {
        attendreLesSignets();
        QCoreApplication::processEvents();
    }
};

void BM_ImportOfAThousandPhotos(benchmark::State& state)
{
    const QString& photos = dossierDesPhotos();
    QTemporaryDir reglagesDir;
    UserDefaults defauts(reglagesDir.filePath(u"p.json"_s));
    AppSettings reglages(defauts, {u"fr"_s});
    double nous = 0, vips = 0;
    for (auto _ : state) {
        double secondes = 0;
        {
            MagasinVide magasin;
            ImportService service;
            QElapsedTimer minuteur;
            minuteur.start();
            const int importees
                = attendre(service.importFiles({photos}, {}, std::nullopt, magasin.conteneur->mainContext(), reglages));
            secondes = double(minuteur.nsecsElapsed()) / 1e9;
            if (importees != nombreDePhotos)
                state.SkipWithError("not every photo was imported");
        }
        state.SetIterationTime(secondes);
        nous += secondes;
        vips += vignettesDeVips(photos);
    }
    // Photos per second, ours and vipsthumbnail's over the same files, and ours over theirs.
    state.counters["nous_photos_s"] = double(state.iterations() * nombreDePhotos) / nous;
    state.counters["vips_photos_s"] = double(state.iterations() * nombreDePhotos) / vips;
    state.counters["ratio_des_debits"] = vips / nous;
    state.SetItemsProcessed(state.iterations() * nombreDePhotos);
}
BENCHMARK(BM_ImportOfAThousandPhotos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The same work stage by stage, in chunks of 40 and with the run's saves (one per 500 photos and
// one at the end); the counters give each stage's share of the total.
void BM_ImportStageByStage(benchmark::State& state)
{
    const QString& photos = dossierDesPhotos();
    double groupement = 0, lecture = 0, creation = 0, sauvegardes = 0;
    const auto mesurer = [](double& total, auto&& etape) {
        QElapsedTimer minuteur;
        minuteur.start();
        etape();
        total += double(minuteur.nsecsElapsed()) / 1e9;
    };
    for (auto _ : state) {
        MagasinVide magasin;
        auto contexte = magasin.conteneur->nouveauContexte();
        QList<ImportService::Candidate> candidats;
        mesurer(groupement, [&] { candidats = ImportService::groupCandidates({photos}); });
        qsizetype depuisLaSauvegarde = 0;
        for (qsizetype debut = 0; debut < candidats.size(); debut += ImportService::candidatsParTranche) {
            QList<ImportService::ScannedFile> lus;
            mesurer(lecture, [&] {
                lus = attendre(ImportService::scanner(candidats.mid(debut, ImportService::candidatsParTranche)));
            });
            mesurer(creation, [&] {
                for (const auto& lu : std::as_const(lus))
                    contexte->insert(Importeur::nouvellePhoto(lu, {}, std::nullopt, {}));
            });
            depuisLaSauvegarde += lus.size();
            if (depuisLaSauvegarde > ImportService::enregistrerAuDelaDe) {
                mesurer(sauvegardes, [&] { contexte->save(); });
                depuisLaSauvegarde = 0;
            }
        }
        mesurer(sauvegardes, [&] { contexte->save(); });
    }
    const double total = groupement + lecture + creation + sauvegardes;
    state.counters["part_groupement"] = groupement / total;
    state.counters["part_lecture"] = lecture / total;
    state.counters["part_fiches"] = creation / total;
    state.counters["part_sauvegardes"] = sauvegardes / total;
    state.SetItemsProcessed(state.iterations() * nombreDePhotos);
}
BENCHMARK(BM_ImportStageByStage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return executerLesBancsAvecQt(argc, argv);
}
