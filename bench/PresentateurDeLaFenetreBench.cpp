// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's chain over 100,000 photos in a real store, offscreen, 1600 × 1000:
// - one page of the preview through `apercuListe` (the next file shown, the grid's selection
//   following it), the decoding of the image aside (goal: 16 ms on the main thread);
// - the chain's refresh after a change of the selection, with the analysis sheet up and handed
//   the new targets (goal: 16 ms);
// - the same refresh with no dialog shown (reported).
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/PVAccount.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Presentation/FenetreDApercu.h"
#include "Views/MainWindow/Presentation/PresentateurDeLaFenetre.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Threads/Horloge.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    std::vector<QUuid> ids;

    Banc()
    {
        ids = magasin.remplir(nombreDePhotos, [](int i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("IMG_%1.JPG").arg(i),
                QStringLiteral("/home/photographe/Photos/IMG_%1.JPG").arg(i), QStringLiteral("jpg"));
            photo->setPixelWidth(3000);
            photo->setPixelHeight(2000);
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            return photo;
        });
        ouvrir();
        QCoreApplication::processEvents();
    }

    RootView& etat() const { return fenetre->etat(); }
    PresentateurDeLaFenetre& chaine() const { return fenetre->presentateur(); }
    const ListeAffichee& visibles() const { return etat().memo().listeAffichee(etat().entrees()); }
};

void BM_PageDeLApercu(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    QList<QUrl> urls;
    urls.reserve(nombreDePhotos);
    for (const auto& photo : banc.visibles().photos)
        urls.append(photo->imageURL());
    banc.etat().setApercuListe(urls);
    banc.etat().setApercu(urls.front());
    QCoreApplication::processEvents();
    auto& vue = banc.chaine().fenetreDApercu();
    int pas = 1;
    for (auto _ : state) {
        // Back and forth over the first pages, so that the selection moves at every page.
        if (banc.etat().apercu() == urls[20])
            pas = -1;
        else if (banc.etat().apercu() == urls[0])
            pas = 1;
        vue.feuilleter(pas);
        // The window's evaluation of the new selection, queued for this turn.
        QCoreApplication::processEvents();
    }
    banc.etat().setApercu(std::nullopt);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PageDeLApercu)->Unit(benchmark::kMillisecond)->Iterations(60);

void rafraichirApresLaSelection(benchmark::State& state, Banc& banc)
{
    const auto& ids = banc.visibles().ids;
    int tour = 0;
    for (auto _ : state) {
        banc.etat().setSelection({ids[tour++ % 40]});
        banc.chaine().rafraichir();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_RafraichirAvecLaFeuilleDAnalyse(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.etat().setSelection({banc.visibles().ids.front()});
    banc.etat().setShowAnalysisSheet(true);
    QCoreApplication::processEvents();
    rafraichirApresLaSelection(state, banc);
    banc.etat().setShowAnalysisSheet(false);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_RafraichirAvecLaFeuilleDAnalyse)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RafraichirSansDialogue(benchmark::State& state)
{
    rafraichirApresLaSelection(state, Banc::partage());
}
BENCHMARK(BM_RafraichirSansDialogue)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
