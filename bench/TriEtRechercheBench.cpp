// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting and searching in the whole main window over 100,000 photos in a real store, offscreen,
// 1600 × 1000, through the window's own controls, from the user's input until the window has
// painted the grid with the result (goal: no stretch of the main thread over 16 ms):
// - a sort by file name, chosen with a click in the sort menu, from the import order (the name
//   keys already made);
// - a new search text typed over the former one (select all, then the keys of the text);
// - the first key typed in the search field for a scope whose texts are not kept yet (those of
//   the other scope are);
// - a text prolonged by one key at each turn, as typed (the scope's texts kept).
// The search field waits 0.22 s after the last key before it applies its text: that wait is part
// of the time until painted (`peinte_ms`, the benchmark's time, on the system's clock), and
// `apres_le_delai_ms` is the same figure less that wait. Each also reports the main thread's
// processor time from the input until painted (`fil_principal_ms`) and its longest stretch without
// a return to the event loop (`tranche_max_ms`, over every iteration). "Painted" is the first paint
// of the window in which the grid's cells in view are those the window shows for that state at
// rest (read from the grid's layout, once before the measures).
#include "BancDeVues.h"
#include "FenetreDeBanc.h"
#include "JusquALaPeinture.h"
#include "ListeMontree.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Threads/FilPrincipal.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

constexpr int nombreDePhotos = 100'000;
// The search field's wait after the last key (RootView's delaiDeRecherche).
constexpr double delaiDeRechercheMs = 220;

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    Banc()
    {
        // The cameras' numbers do not follow the imports: the order of names is another order.
        magasin.remplir(nombreDePhotos, [](int i) {
            const QString nom = QStringLiteral("IMG_%1.JPG").arg(qint64(i) * 7919 % nombreDePhotos);
            auto photo = std::make_shared<Photo>(
                nom, QStringLiteral("/home/photographe/Photos/") + nom, QStringLiteral("jpg"));
            photo->setPixelWidth(i % 7 == 3 ? 2000 : 3000);
            photo->setPixelHeight(i % 7 == 3 ? 3000 : 2000);
            photo->setCaptionFR(QStringLiteral("Pêcheurs réparant leurs filets à l'aube %1").arg(i));
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            return photo;
        });
        UserDefaults::setStandard(&defauts);
        ouvrir();
        auRepos();
    }
    ~Banc() { UserDefaults::setStandard(nullptr); }

    RootView& etat() const { return fenetre->etat(); }
    PhotoGridView& grille() const { return fenetre->panneauDeLaGrille().grille(); }
    ChampDeRecherche& champ() const { return *fenetre->travaux().barre().champ(); }

    // The photos of the grid's cells in view, as laid out for the paint.
    QList<QUuid> enVue() const
    {
        QList<QUuid> ids;
        for (const auto& cadre : grille().suivi().cadres(grille().zone().zoneVisible()))
            ids.append(cadre.photo);
        return ids;
    }

    // The window at rest: the list of its state shown (a guard against a list that never comes,
    // not a measure of its speed), its read-ahead over, everything painted.
    void auRepos()
    {
        (void)attendreQue(
            [this] {
                return listeMontree(*fenetre) && etat().debouncedSearch() == etat().searchText()
                    && !etat().memo().preparationEnCours();
            },
            120'000);
        jusquALaPeinture::laisserLaFenetreAuRepos(*fenetre);
    }

    // Measures `action` until the cells in view are `attendues`, which must not be in view before
    // (else the measure fails).
    MesureJusquALaPeinture mesurer(const std::function<void()>& action, const QList<QUuid>& attendues)
    {
        if (enVue() == attendues)
            return {};
        return mesurerJusquALaPeinture(*fenetre, action, [this, attendues] { return enVue() == attendues; });
    }

    // Types `texte` in the search field over its whole text (a select all first when `remplacer`).
    void taper(const QString& texte, bool remplacer = false)
    {
        if (remplacer)
            QTest::keyClick(&champ(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&champ(), texte);
    }
    void effacerLaRecherche()
    {
        QTest::keyClick(&champ(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&champ(), Qt::Key_Backspace);
        auRepos();
    }

    // Opens the sort menu with a click on its button, then, the menu shown, runs `dansLeMenu` with
    // the point of the entry of `tri`.
    void dansLeMenuDeTri(TriGrille tri, const std::function<void(QMenu&, QPoint)>& dansLeMenu)
    {
        FilPrincipal::plusTard([titre = libelle(tri), dansLeMenu] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == titre) {
                    dansLeMenu(*menu, menu->actionGeometry(action).center());
                    return;
                }
            menu->close();
        });
        QTest::mouseClick(fenetre->travaux().barre().boutonDeTri(), Qt::LeftButton);
    }
    // Chooses the entry of `tri` in the sort menu, outside a measure.
    void trier(TriGrille tri)
    {
        dansLeMenuDeTri(
            tri, [](QMenu& menu, QPoint point) { QTest::mouseClick(&menu, Qt::LeftButton, {}, point); });
        auRepos();
    }
};

// A measure that failed ends the benchmark with an error; else its time is the iteration's.
bool retenir(MesuresDuBanc& mesures, const MesureJusquALaPeinture& m)
{
    return mesures.garder(m, "the result was already shown, or the window did not paint it");
}

void rapporterLaRecherche(benchmark::State& state, const MesuresDuBanc& mesures)
{
    std::vector<double> apres;
    for (const auto& m : mesures.toutes())
        apres.push_back(m.peinteMs - delaiDeRechercheMs);
    std::sort(apres.begin(), apres.end());
    mesures.rapporter();
    state.counters["apres_le_delai_ms"] = apres.empty() ? 0.0 : apres[apres.size() / 2];
}

void BM_TrierParNom(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.effacerLaRecherche();
    // The name keys of every photo made once, as the first sort by name makes them; the cells the
    // sort shows.
    banc.trier(TriGrille::nom);
    const QList<QUuid> parNom = banc.enVue();
    MesuresDuBanc mesures(state);
    for (auto _ : state) {
        banc.trier(TriGrille::importe);
        std::optional<MesureJusquALaPeinture> mesure;
        banc.dansLeMenuDeTri(TriGrille::nom, [&](QMenu& menu, QPoint point) {
            mesure = banc.mesurer([&] { QTest::mouseClick(&menu, Qt::LeftButton, {}, point); }, parNom);
        });
        if (!mesure) {
            state.SkipWithError("the sort menu did not open");
            break;
        }
        if (!retenir(mesures, *mesure))
            break;
    }
    mesures.rapporter();
    banc.trier(TriGrille::importe);
}
BENCHMARK(BM_TrierParNom)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The window in import order searching every field, the scope's texts kept as its first search
// keeps them.
void rechercheDansTout(Banc& banc)
{
    banc.etat().setPorteeRecherche(PorteeDeRecherche::tout);
    banc.taper(QStringLiteral("aube"), true);
    banc.auRepos();
}

void BM_NouvelleRecherche(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    rechercheDansTout(banc);
    const QString textes[] = {QStringLiteral("aube 4"), QStringLiteral("aube 12")};
    QList<QUuid> attendues[2];
    for (int i : {0, 1}) {
        banc.taper(textes[i], true);
        banc.auRepos();
        attendues[i] = banc.enVue();
    }
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        const int i = tour++ % 2;
        QTest::keyClick(&banc.champ(), Qt::Key_A, Qt::ControlModifier);
        if (!retenir(mesures, banc.mesurer([&] { banc.taper(textes[i]); }, attendues[i])))
            break;
    }
    rapporterLaRecherche(state, mesures);
}
BENCHMARK(BM_NouvelleRecherche)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// One key typed in the empty search field, in a scope whose texts are not read yet: its texts are
// read ahead while the field waits, the search made, the grid painted.
void BM_PremiereRechercheDUnePortee(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const PorteeDeRecherche portees[] = {PorteeDeRecherche::legende, PorteeDeRecherche::tout};
    const QString texte = QStringLiteral("7");
    // The cells that the search shows in each scope.
    QList<QUuid> attendues[2];
    for (int i : {0, 1}) {
        banc.effacerLaRecherche();
        banc.etat().setPorteeRecherche(portees[i]);
        banc.taper(texte);
        banc.auRepos();
        attendues[i] = banc.enVue();
    }
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        // The other scope at each turn: the texts of this one were let go when the other was read.
        const int i = tour++ % 2;
        banc.effacerLaRecherche();
        banc.etat().setPorteeRecherche(portees[i]);
        banc.auRepos();
        if (!retenir(mesures, banc.mesurer([&] { banc.taper(texte); }, attendues[i])))
            break;
    }
    rapporterLaRecherche(state, mesures);
}
BENCHMARK(BM_PremiereRechercheDUnePortee)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

// A text that one more key prolongs at each turn, as typed (the scope's texts kept).
void BM_RechercheQuiSAllonge(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    rechercheDansTout(banc);
    const QString texte = QStringLiteral("4321");
    QList<QList<QUuid>> attendues;
    banc.effacerLaRecherche();
    for (const QChar c : texte) {
        banc.taper(QString(c));
        banc.auRepos();
        attendues.append(banc.enVue());
    }
    MesuresDuBanc mesures(state);
    qsizetype tour = 0;
    for (auto _ : state) {
        const qsizetype i = tour++ % texte.size();
        if (i == 0)
            banc.effacerLaRecherche();
        if (!retenir(mesures, banc.mesurer([&] { banc.taper(texte.mid(i, 1)); }, attendues[i])))
            break;
    }
    rapporterLaRecherche(state, mesures);
}
BENCHMARK(BM_RechercheQuiSAllonge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(16);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
