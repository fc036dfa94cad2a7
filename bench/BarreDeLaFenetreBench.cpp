// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over 100,000 photos in a real store, offscreen: after a Select All, the
// rebuild of its two command records and of its bar's enabling and help texts (goal: one frame,
// 16 ms, on the main thread). The selection alternates between every photo and every photo but
// one, so that no list is served from the previous round.
#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/PVAccount.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Threads/Horloge.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

struct Banc {
    MagasinTemporaire magasin;
    QTemporaryDir reglages;
    UserDefaults defauts{reglages.filePath(QStringLiteral("defaults.json"))};
    AppSettings settings{defauts, {QStringLiteral("fr-FR")}};
    RangementEnMemoire trousseau;
    PVAccount compte{defauts, trousseau, [] { return QUrl(QStringLiteral("https://127.0.0.1:9/")); }};
    ListeDesEtiquettes etiquettes{&defauts};
    std::vector<QUuid> ids;
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<FenetrePrincipale> fenetre;

    Banc()
    {
        ids = magasin.remplir(nombreDePhotos, [](int i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
                QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            photo->setFileIsMissing(i % 50 == 7);
            return photo;
        });
        bibliotheque = std::make_unique<Bibliotheque>(magasin.conteneur);
        fenetre = std::make_unique<FenetrePrincipale>(
            EnvironnementDeLaFenetre{*bibliotheque, magasin.conteneur->mainContext(), settings, compte, defauts,
                etiquettes, Horloge::systeme(), [](const QString&) {}, std::nullopt});
        fenetre->resize(1600, 1000);
        fenetre->show();
        QCoreApplication::processEvents();
    }

    static std::unique_ptr<Banc>& instance()
    {
        static std::unique_ptr<Banc> banc;
        return banc;
    }
};

void BM_RecordsEtBarreApresToutSelectionner(benchmark::State& state)
{
    auto& banc = Banc::instance();
    if (!banc)
        banc = std::make_unique<Banc>();
    QSet<QUuid> tout(banc->ids.begin(), banc->ids.end());
    QSet<QUuid> presqueTout = tout;
    presqueTout.remove(banc->ids.front());
    int tour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        banc->fenetre->etat().setSelection(tour++ % 2 == 0 ? tout : presqueTout);
        state.ResumeTiming();
        banc->fenetre->travaux().actualiser();
    }
    state.counters["fichiers"] = double(banc->fenetre->travaux().actionsSurLaSelection().fichiers.size());
}
BENCHMARK(BM_RecordsEtBarreApresToutSelectionner)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The widgets go before the application object.
    Banc::instance().reset();
    return 0;
}
