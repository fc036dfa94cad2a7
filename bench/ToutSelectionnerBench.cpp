// SPDX-License-Identifier: GPL-3.0-or-later
// Select All in the main window over 100,000 analysed photos (titles, captions and keywords in
// English and French, place, date, camera) read from their store as at a start, offscreen,
// 1600 × 1000: from the key Ctrl+A sent where the menu's item sends it (the widget that holds the
// focus, the grid) until the window has painted the grid with every cell selected and the batch
// page with its fields filled from the summary of the batch: its count, the keywords every photo
// shares, the shared city, and "Valeurs multiples" on the captions the photos do not share. Goals:
// the fields within 1 s, no stretch of the main thread over one frame (16 ms) on the way;
// reported: the wait until painted, the main thread's processor time and its longest stretch. With
// PICTAVO_BANC_COEURS_OCCUPES=1 the cores the program may not use (taskset) are kept busy
// meanwhile, as on a machine doing other work.
#include "BancDeVues.h"
#include "CoeursOccupes.h"
#include "FenetreDeBanc.h"
#include "JusquALaPeinture.h"
#include "PhotosAnalysees.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Tags/PastilleDeMotCle.h"
#include "Views/Kit/Tags/TagEditor.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int nombreDePhotos = 100'000;

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    Banc()
    {
        magasin.remplir(nombreDePhotos, PhotosAnalysees::photo);
        // As at a start: the photos read from the file, what they keep out of memory not yet.
        magasin.rouvrir();
        ouvrirEnFrancais();
    }
    ~Banc() { UserDefaults::setStandard(nullptr); }

    // One photo selected as a click selects it, and its inspector shown; the grid holds the focus.
    bool choisirUnePhoto(const QUuid& id)
    {
        grille().selectionDeLaGrille().clicSimple(id, SelectionDeLaGrille::Modificateurs::aucun);
        grille().viewport()->setFocus(Qt::MouseFocusReason);
        // A guard against an inspector that never follows, not a measure of its speed.
        const InspectorView& inspecteur = fenetre->inspecteur();
        // The inspector follows once the loop is about to wait: the beat wakes it.
        QTimer battement;
        battement.start(10);
        return attendreQue(
            [&] {
                return inspecteur.inspecteurDUnePhoto() != nullptr
                    && inspecteur.currentWidget() == static_cast<QWidget*>(inspecteur.inspecteurDUnePhoto());
            },
            60'000);
    }

    PhotoGridView& grille() const { return fenetre->panneauDeLaGrille().grille(); }

    // The bench's window, every file missing for argument 1.
    static Banc& pour(const benchmark::State& state)
    {
        Banc& banc = partage();
        if (state.range(0) == 1)
            banc.toutIntrouvable();
        return banc;
    }

    // Select All from where the focus is, until the window shows every photo selected.
    MesureJusquALaPeinture toutSelectionner(int calmeApresMs = 0)
    {
        return mesurerJusquALaPeinture(
            *fenetre, [this] { toucheToutSelectionner(); }, [this] { return toutAffiche(); }, 60'000, calmeApresMs);
    }

    // The inspector shows the photo `id` alone.
    bool montreLaPhoto(const QUuid& id) const
    {
        const InspectorView& inspecteur = fenetre->inspecteur();
        const SinglePhotoInspector* une = inspecteur.inspecteurDUnePhoto();
        return une != nullptr && inspecteur.currentWidget() == static_cast<const QWidget*>(une) && une->isVisible()
            && une->photo()->identifier() == id;
    }

    // Every photo's file marked missing and saved, as in a library whose drive is not there.
    void toutIntrouvable()
    {
        if (introuvables)
            return;
        introuvables = true;
        ModelContext& contexte = magasin.conteneur->mainContext();
        for (const std::shared_ptr<Photo>& photo : contexte.fetch<Photo>())
            photo->setFileIsMissing(true);
        contexte.save();
        attendreQue([] { return false; }, 2'000);
    }
    bool introuvables = false;

    // What the Édition menu's item does: the key of the command typed where the focus is.
    void toucheToutSelectionner()
    {
        QWidget* cible = QApplication::focusWidget();
        if (cible == nullptr)
            cible = grille().viewport();
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QCoreApplication::sendEvent(cible, &appui);
        QKeyEvent relache(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QCoreApplication::sendEvent(cible, &relache);
    }

    // The placeholder (or, with `texte`, the text) of the field under `libelle` of the batch form
    // shown, if any.
    static QString invite(const ChampsDuLot& champs, const QString& libelle, bool texte = false)
    {
        const ChampDeSaisie* champ = champs.champ(libelle);
        if (champ == nullptr)
            return QString();
        if (const auto* ligne = qobject_cast<const QLineEdit*>(champ->editeur()))
            return texte ? ligne->text() : ligne->placeholderText();
        if (const auto* zone = qobject_cast<const QPlainTextEdit*>(champ->editeur()))
            return texte ? zone->toPlainText() : zone->placeholderText();
        return QString();
    }

    // The keywords the editor of `langue` shows as chips.
    static QStringList pastilles(const ChampsDuLot& champs, MetadataLanguage langue)
    {
        QStringList mots;
        if (const TagEditor* editeur = champs.motsCles(langue))
            for (const PastilleDeMotCle* pastille : editeur->pastilles())
                mots.append(pastille->mot());
        return mots;
    }

    // The window shows every photo selected: the grid draws its first and last cells selected with
    // all of them in its selection, and the batch page shown counts them and shows its fields
    // filled from their summary: the keywords all of them share in both languages, their city, and
    // "Valeurs multiples" on the captions that differ from one photo to the next.
    bool toutAffiche() const
    {
        const auto& ids = fenetre->panneauDeLaGrille().modele().liste().ids;
        const SelectionDeLaGrille& selection = grille().selectionDeLaGrille();
        if (ids.size() != nombreDePhotos || selection.selection().size() != nombreDePhotos
            || !selection.estAffichee(ids.first()) || !selection.estAffichee(ids.last()))
            return false;
        const auto* lot = qobject_cast<const MultiPhotoInspector*>(fenetre->inspecteur().currentWidget());
        if (lot == nullptr || !lot->isVisible()
            || lot->entete()->text() != formaterTraduit(QStringLiteral("%d photos sélectionnées"), {qint64(nombreDePhotos)}))
            return false;
        const ChampsDuLot& champs = *lot->champs();
        return champs.isEnabled() && !lot->enAttenteDuResume()
            && invite(champs, libelleLegende(MetadataLanguage::francais)) == QStringLiteral("Valeurs multiples")
            && invite(champs, libelleLegende(MetadataLanguage::anglais)) == QStringLiteral("Valeurs multiples")
            && pastilles(champs, MetadataLanguage::anglais) == PhotosAnalysees::communsAnglais
            && pastilles(champs, MetadataLanguage::francais) == PhotosAnalysees::communsFrancais
            && invite(champs, traduire(QStringLiteral("Ville")), true) == QStringLiteral("Concarneau");
    }
};

// How long the loop is watched after the paint, for what Select All still does once painted (the
// files of the selection read a slice at a time): fin_des_tranches_ms, tranche_max_ms.
constexpr int calmeMs = 1'000;

// From one photo selected (its inspector shown) to all of them; argument 1: every file missing.
void BM_ToutSelectionner(benchmark::State& state)
{
    Banc& banc = Banc::pour(state);
    const auto& ids = banc.fenetre->panneauDeLaGrille().modele().liste().ids;
    const CoeursOccupes occupes;
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        if (!banc.choisirUnePhoto(ids[tour++ % 12])) {
            state.SkipWithError("the inspector did not show the photo clicked");
            break;
        }
        const MesureJusquALaPeinture mesure = banc.toutSelectionner(calmeMs);
        if (!mesures.garder(mesure, "the window did not show every photo selected"))
            break;
    }
    mesures.rapporter();
    // The first Select All reads what the photos keep out of memory until asked: the worst wait.
    double pire = 0;
    for (const MesureJusquALaPeinture& mesure : mesures.toutes())
        pire = std::max(pire, mesure.peinteMs);
    state.counters["peinte_max_ms"] = pire;
    state.counters["coeurs_occupes"] = occupes.nombre();
}
BENCHMARK(BM_ToutSelectionner)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// From every photo selected (the batch page shown with its summary) back to one by a click on its
// cell, until the window has painted the inspector of that photo with it alone selected; the loop
// watched a second after the paint, for what the batch page leaves as it goes. (Select All again
// after such a click is what BM_ToutSelectionner measures after its first iteration.) Argument 1:
// every file missing.
void BM_RetourAUnePhoto(benchmark::State& state)
{
    Banc& banc = Banc::pour(state);
    const auto& ids = banc.fenetre->panneauDeLaGrille().modele().liste().ids;
    const CoeursOccupes occupes;
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        if (!banc.choisirUnePhoto(ids[tour % 12]) || !banc.toutSelectionner().reussie) {
            state.SkipWithError("the window did not show every photo selected");
            break;
        }
        const QUuid id = ids[++tour % 12];
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.fenetre,
            [&] { banc.grille().selectionDeLaGrille().clicSimple(id, SelectionDeLaGrille::Modificateurs::aucun); },
            [&] { return banc.montreLaPhoto(id) && banc.grille().selectionDeLaGrille().selection().size() == 1; },
            60'000, calmeMs);
        if (!mesures.garder(mesure, "the inspector did not show the photo clicked"))
            break;
    }
    mesures.rapporter();
    state.counters["coeurs_occupes"] = occupes.nombre();
}
BENCHMARK(BM_RetourAUnePhoto)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// The first click on a cell of a window just started, its start-up work ended and the loop idle
// a moment (as the user looks at the first photos), until the window has painted the inspector of
// the photo clicked (goal: no stretch over one frame, 16 ms). Argument 1: idle past the pause after
// which the inspector column makes a single-photo page ahead; argument 0: clicked before it, the
// page built in the click's turn.
void BM_PremierClicSurUneCellule(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const CoeursOccupes occupes;
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        banc.fenetre.reset();
        banc.montrer();
        banc.attendreLeDemarrage();
        banc.fenetre->activateWindow();
        const auto pause = banc.fenetre->inspecteur().preparationAuDemarrage();
        FenetreDeBanc::attendreQue(
            [] { return false; }, int(state.range(0) == 1 ? pause.count() + 500 : pause.count() / 4));
        const auto& ids = banc.fenetre->panneauDeLaGrille().modele().liste().ids;
        const QUuid id = ids[tour++ % 12];
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.fenetre,
            [&] {
                banc.grille().selectionDeLaGrille().clicSimple(id, SelectionDeLaGrille::Modificateurs::aucun);
                banc.grille().viewport()->setFocus(Qt::MouseFocusReason);
            },
            [&] { return banc.montreLaPhoto(id); }, 60'000);
        if (!mesures.garder(mesure, "the inspector did not show the photo clicked"))
            break;
    }
    mesures.rapporter();
    state.counters["coeurs_occupes"] = occupes.nombre();
}
BENCHMARK(BM_PremierClicSurUneCellule)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
