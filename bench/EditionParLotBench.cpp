// SPDX-License-Identifier: GPL-3.0-or-later
// A batch edit in the main window over a library of 100,000 analysed photos read from their store
// as at a start, offscreen, 1600 × 1000.
//
// BM_MotCleAjouteAuLot: the 10,000 photos of one import batch shown by its filter and all selected
// (Ctrl+A), one keyword typed into the English keyword list of the batch inspector and added by
// Return, then, once saved, the step undone from the window's undo stack. For the edit and for its
// undo: the wait until the window has painted the result (the chip shown, then gone), the main
// thread's processor time, and its longest stretch until the loop has been calm half a second after
// the paint, as the program's stall watch sees the action (goal: none over one frame, 16 ms; the
// result painted within 0.5 s), and the time until the store holds the change (`enregistre_ms`,
// from the action).
//
// BM_MotCleAjouteATout: every one of the 100,000 photos selected, the keyword added the same way,
// and Ctrl+Z as soon as its chip is painted, while the batch is still being applied and saved
// (argument 0), or once the store holds it and the page shows the selection's summary read again
// (argument 1): the wait until the chip is gone
// (`annulation_peinte_ms`), and the longest stretch from the Return until the store holds the
// photos as they were (`tranche_max_ms`, `tranche_cpu_max_ms`), with the time that took
// (`enregistre_ms`, from the Ctrl+Z).
//
// With PICTAVO_BANC_COEURS_OCCUPES=1 the cores the program may not use (taskset) are kept busy
// meanwhile.
#include "BancDeVues.h"
#include "CoeursOccupes.h"
#include "FenetreDeBanc.h"
#include "JusquALaPeinture.h"
#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "PhotosAnalysees.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Kit/Tags/PastilleDeMotCle.h"
#include "Views/Kit/Tags/TagEditor.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int nombreTouche = 10'000;
constexpr int premierDuLot = nombreDePhotos / 2;
// Long enough after the paint for the saves in slices and the deliveries that follow it.
constexpr int calmeMs = 500;
const QString nomDuLot = QStringLiteral("Arrivage du 12 juin");

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    Banc()
    {
        magasin.remplir(nombreDePhotos, [](int i) {
            auto photo = PhotosAnalysees::photo(i);
            photo->setImportBatchName(
                i >= premierDuLot && i < premierDuLot + nombreTouche ? nomDuLot : QStringLiteral("Arrivage %1").arg(i / 5000));
            return photo;
        });
        // As at a start: the photos read from the file, what they keep out of memory not yet.
        magasin.rouvrir();
        ouvrirEnFrancais();
        choisir(nombreTouche);
    }
    ~Banc() { UserDefaults::setStandard(nullptr); }

    PhotoGridView& grille() const { return fenetre->panneauDeLaGrille().grille(); }

    // The photos of the batch (10,000) or the whole library (100,000) shown and all selected.
    void choisir(int nombre)
    {
        if (nombre == selectionnees)
            return;
        selectionnees = nombre;
        fenetre->etat().setFilter(
            nombre == nombreDePhotos ? LibraryFilter::all() : LibraryFilter::batch(nomDuLot));
        if (!attendreQue([this, nombre] { return grille().photos().size() == nombre; }, 60'000))
            qFatal("The grid did not show the photos chosen");
        toutSelectionner();
    }

    // Every photo selected, as Ctrl+A in the grid selects them, and the batch page shown with the
    // selection's summary.
    void toutSelectionner()
    {
        grille().viewport()->setFocus(Qt::OtherFocusReason);
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QCoreApplication::sendEvent(grille().viewport(), &appui);
        QKeyEvent relache(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QCoreApplication::sendEvent(grille().viewport(), &relache);
        if (!attendreQue([this] { return editeur() != nullptr && !lot()->enAttenteDuResume(); }, 60'000))
            qFatal("The batch page did not show the selection");
    }

    MultiPhotoInspector* lot() const
    {
        auto* lot = qobject_cast<MultiPhotoInspector*>(fenetre->inspecteur().currentWidget());
        return lot != nullptr && lot->isVisible() && lot->photos().size() == selectionnees ? lot : nullptr;
    }
    TagEditor* editeur() const
    {
        MultiPhotoInspector* page = lot();
        return page == nullptr ? nullptr : page->champs()->motsCles(MetadataLanguage::anglais);
    }

    // `mot` typed into the English keyword list of the batch page, not added yet; none, the
    // benchmark ended, when the page is not shown.
    TagEditor* taper(benchmark::State& state, const QString& mot) const
    {
        TagEditor* liste = editeur();
        if (liste == nullptr)
            state.SkipWithError("the batch page is not shown");
        else
            liste->champ()->setText(mot);
        return liste;
    }

    // Whether the English keyword list of the batch page shows `mot` as a chip.
    bool montreLaPastille(const QString& mot) const
    {
        const TagEditor* liste = editeur();
        if (liste == nullptr)
            return false;
        const auto pastilles = liste->pastilles();
        return std::any_of(pastilles.cbegin(), pastilles.cend(),
            [&](const PastilleDeMotCle* pastille) { return pastille->mot() == mot && pastille->isVisible(); });
    }

    // The store holds every change: no batch work left, nothing pending in the main context.
    bool enregistre() const { return FileDesLots::estVide() && !magasin.conteneur->mainContext().hasChanges(); }

    int selectionnees = 0;
};

// Return in the keyword field, as the user adds a keyword.
void valider(TagEditor& liste)
{
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(liste.champ(), &appui);
    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(liste.champ(), &relache);
}

// The time from `debut` until the store holds the change, the loop turning meanwhile.
double jusquALEnregistrement(const Banc& banc, const QElapsedTimer& debut)
{
    if (!FenetreDeBanc::attendreQue([&] { return banc.enregistre(); }, 60'000))
        return -1;
    return double(debut.nsecsElapsed()) / 1e6;
}

void BM_MotCleAjouteAuLot(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.choisir(nombreTouche);
    const CoeursOccupes occupes;
    MesuresDuBanc ajouts(state);
    std::vector<MesureJusquALaPeinture> annulations;
    std::vector<double> enregistrements;
    int tour = 0;
    for (auto _ : state) {
        const QString mot = QStringLiteral("phare %1").arg(tour++);
        TagEditor* liste = banc.taper(state, mot);
        if (liste == nullptr)
            break;
        QElapsedTimer debut;
        const MesureJusquALaPeinture ajout = mesurerJusquALaPeinture(
            *banc.fenetre,
            [&] {
                debut.start();
                valider(*liste);
            },
            [&] { return banc.montreLaPastille(mot); }, 60'000, calmeMs);
        if (!ajouts.garder(ajout, "the batch page did not show the keyword added"))
            break;
        enregistrements.push_back(jusquALEnregistrement(banc, debut));

        const MesureJusquALaPeinture annulation = mesurerJusquALaPeinture(
            *banc.fenetre,
            [&] {
                debut.start();
                banc.fenetre->annulations().undo();
            },
            [&] { return banc.editeur() != nullptr && !banc.montreLaPastille(mot); }, 60'000, calmeMs);
        if (!annulation.reussie) {
            state.SkipWithError("the batch page still showed the keyword undone");
            break;
        }
        annulations.push_back(annulation);
        enregistrements.push_back(jusquALEnregistrement(banc, debut));
        if (enregistrements.back() < 0 || enregistrements[enregistrements.size() - 2] < 0) {
            state.SkipWithError("the store never held the change");
            break;
        }
    }
    ajouts.rapporter();
    // The edit's worst wait; the undo's median and worst waits and stretches.
    const auto medianeEtPire = [](std::vector<double> valeurs) {
        std::sort(valeurs.begin(), valeurs.end());
        return valeurs.empty() ? std::pair(0.0, 0.0) : std::pair(valeurs[valeurs.size() / 2], valeurs.back());
    };
    std::vector<double> peintes, tranches, tranchesProcesseur;
    for (const auto& mesure : ajouts.toutes())
        peintes.push_back(mesure.peinteMs);
    state.counters["peinte_max_ms"] = medianeEtPire(peintes).second;
    std::vector<double> finsDesTranches;
    for (const auto& mesure : annulations)
        finsDesTranches.push_back(mesure.finDesTranchesMs);
    state.counters["annulation_fin_des_tranches_max_ms"] = medianeEtPire(finsDesTranches).second;
    peintes.clear();
    for (const auto& mesure : annulations) {
        tranches.push_back(mesure.plusLongueTrancheMs);
        tranchesProcesseur.push_back(mesure.plusLongueTrancheProcesseurMs);
        peintes.push_back(mesure.peinteMs);
    }
    state.counters["annulation_tranche_cpu_max_ms"] = medianeEtPire(tranchesProcesseur).second;
    std::tie(state.counters["annulation_peinte_ms"], state.counters["annulation_peinte_max_ms"])
        = medianeEtPire(peintes);
    std::tie(state.counters["annulation_tranche_med_ms"], state.counters["annulation_tranche_max_ms"])
        = medianeEtPire(tranches);
    std::sort(enregistrements.begin(), enregistrements.end());
    state.counters["enregistre_max_ms"] = enregistrements.empty() ? 0.0 : enregistrements.back();
    state.counters["coeurs_occupes"] = occupes.nombre();
}
BENCHMARK(BM_MotCleAjouteAuLot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

void BM_MotCleAjouteATout(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    banc.choisir(nombreDePhotos);
    const CoeursOccupes occupes;
    std::vector<double> peintes, annulations, tranches, tranchesProcesseur, enregistrements;
    int tour = 0;
    for (auto _ : state) {
        const QString mot = QStringLiteral("quai %1").arg(tour++);
        TagEditor* liste = banc.taper(state, mot);
        if (liste == nullptr)
            break;
        const MesureJusquALaPeinture ajout = mesurerJusquALaPeinture(
            *banc.fenetre, [&] { valider(*liste); }, [&] { return banc.montreLaPastille(mot); }, 60'000);
        const auto fenetre = [&banc] { return static_cast<QWidget*>(banc.fenetre.get()); };
        // The keyword list is painted again meanwhile so that the end of a wait for the store is
        // seen at its next paint.
        QTimer peinture;
        QObject::connect(&peinture, &QTimer::timeout, liste, [&banc] {
            if (TagEditor* editeur = banc.editeur())
                editeur->update();
        });
        std::optional<MesureJusquALaPeinture> enregistrement;
        if (state.range(0) == 1) {
            // Saved, and the page showing the summary read again from the photos as saved: the
            // user's next Ctrl+Z or Return comes seconds later, after that summary.
            enregistrement = mesurerDepuisMaintenant(
                fenetre, [&] { peinture.start(100); },
                [&] { return banc.enregistre() && banc.lot() != nullptr && !banc.lot()->enAttenteDuResume(); },
                120'000, calmeMs);
            peinture.stop();
        }
        // Ctrl+Z at once: the batch is still being applied and saved, or it is saved.
        QElapsedTimer debut;
        const MesureJusquALaPeinture annulation = mesurerDepuisMaintenant(
            fenetre,
            [&] {
                debut.start();
                banc.fenetre->annulations().undo();
            },
            [&] { return banc.editeur() != nullptr && !banc.montreLaPastille(mot); }, 120'000);
        // The stretches until the store holds the photos as they were, and a calm half second after.
        const MesureJusquALaPeinture repos = mesurerDepuisMaintenant(
            fenetre, [&] { peinture.start(100); }, [&] { return banc.enregistre(); }, 120'000, calmeMs);
        peinture.stop();
        if (!ajout.reussie || !annulation.reussie || !repos.reussie || (enregistrement && !enregistrement->reussie)) {
            state.SkipWithError("the keyword was not shown, then gone, then saved");
            break;
        }
        state.SetIterationTime(annulation.peinteMs / 1e3);
        peintes.push_back(ajout.peinteMs);
        annulations.push_back(annulation.peinteMs);
        enregistrements.push_back(double(debut.nsecsElapsed()) / 1e6 - calmeMs);
        if (enregistrement) {
            tranches.push_back(enregistrement->plusLongueTrancheMs);
            tranchesProcesseur.push_back(enregistrement->plusLongueTrancheProcesseurMs);
        }
        for (const MesureJusquALaPeinture* mesure : {&ajout, &annulation, &repos}) {
            tranches.push_back(mesure->plusLongueTrancheMs);
            tranchesProcesseur.push_back(mesure->plusLongueTrancheProcesseurMs);
        }
    }
    const auto pire = [](const std::vector<double>& valeurs) {
        return valeurs.empty() ? 0.0 : *std::max_element(valeurs.cbegin(), valeurs.cend());
    };
    state.counters["peinte_max_ms"] = pire(peintes);
    state.counters["annulation_peinte_max_ms"] = pire(annulations);
    state.counters["tranche_max_ms"] = pire(tranches);
    state.counters["tranche_cpu_max_ms"] = pire(tranchesProcesseur);
    state.counters["enregistre_max_ms"] = pire(enregistrements);
    state.counters["coeurs_occupes"] = occupes.nombre();
}
BENCHMARK(BM_MotCleAjouteATout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
