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

// The keywords of photo `i` in one language: the two every photo carries, then 16 of `mots`.
QStringList motsClesDe(int i, const QStringList& communs, const QStringList& mots)
{
    QStringList liste = communs;
    for (int k = 0; k < 16; ++k)
        liste.append(mots.at((i * 7 + k * 3) % mots.size()));
    liste.removeDuplicates();
    return liste;
}

const QStringList& motsAnglais()
{
    static const QStringList mots{u"boat"_s, u"fisherman"_s, u"net"_s, u"dawn"_s, u"sea"_s, u"quay"_s, u"rope"_s,
        u"lighthouse"_s, u"gull"_s, u"tide"_s, u"harbour master"_s, u"trawler"_s, u"buoy"_s, u"crate"_s, u"fish"_s,
        u"sky"_s, u"cloud"_s, u"reflection"_s, u"work"_s, u"tradition"_s, u"Atlantic"_s, u"coast"_s, u"mist"_s,
        u"sunrise"_s, u"people"_s, u"outdoors"_s, u"travel"_s, u"summer"_s, u"Europe"_s, u"blue"_s, u"water"_s,
        u"wood"_s, u"hands"_s, u"portrait"_s, u"market"_s, u"auction"_s, u"ice"_s, u"mooring"_s, u"anchor"_s};
    return mots;
}

const QStringList& motsFrancais()
{
    static const QStringList mots{u"bateau"_s, u"pêcheur"_s, u"filet"_s, u"aube"_s, u"mer"_s, u"quai"_s, u"corde"_s,
        u"phare"_s, u"goéland"_s, u"marée"_s, u"capitainerie"_s, u"chalutier"_s, u"bouée"_s, u"caisse"_s,
        u"poisson"_s, u"ciel"_s, u"nuage"_s, u"reflet"_s, u"travail"_s, u"tradition"_s, u"Atlantique"_s, u"côte"_s,
        u"brume"_s, u"lever du soleil"_s, u"gens"_s, u"extérieur"_s, u"voyage"_s, u"été"_s, u"Europe"_s, u"bleu"_s,
        u"eau"_s, u"bois"_s, u"mains"_s, u"portrait"_s, u"marché"_s, u"criée"_s, u"glace"_s, u"amarrage"_s,
        u"ancre"_s};
    return mots;
}

const QStringList communsAnglais{u"harbour"_s, u"Brittany"_s};
const QStringList communsFrancais{u"port"_s, u"Bretagne"_s};

// Photo `i` of a library of analysed photos: titles, captions and keywords in English and French,
// its place, its day and its camera.
std::shared_ptr<Photo> photoAnalysee(int i)
{
    std::shared_ptr<Photo> photo = BancDeVues::photo(i);
    photo->setTitre(u"Fishermen mending their nets on the quay, %1"_s.arg(i % 97));
    photo->setTitreFR(u"Pêcheurs réparant leurs filets sur le quai, %1"_s.arg(i % 97));
    photo->setCaptionEN(u"Concarneau, France: fishermen mend their nets on the quay of the fishing harbour at "
                        u"dawn before the trawlers go out, photo %1 of the series."_s.arg(i));
    photo->setCaptionFR(u"Concarneau, France : des pêcheurs réparent leurs filets sur le quai du port de pêche à "
                        u"l'aube, avant la sortie des chalutiers, photo %1 de la série."_s.arg(i));
    photo->setTagsEN(motsClesDe(i, communsAnglais, motsAnglais()));
    photo->setTagsFR(motsClesDe(i, communsFrancais, motsFrancais()));
    photo->setCity(u"Concarneau"_s);
    photo->setRegion(u"Bretagne"_s);
    photo->setCountry(u"France"_s);
    photo->setCodePays(u"FR"_s);
    photo->setPrimaryCategory(u"ACE"_s);
    photo->setCredit(u"Studio de la Criée"_s);
    photo->setCopyright(u"© Studio de la Criée"_s);
    photo->setDateTaken(QDateTime(QDate(2023, 6, 1).addDays(i / 400), QTime(6, i % 60), Qt::UTC));
    photo->setCameraMake(u"Fabricant"_s);
    photo->setCameraModel(u"Boîtier 24"_s);
    photo->setLensModel(u"24-70 mm f/2.8"_s);
    photo->setFocalLength(u"35 mm"_s);
    photo->setAperture(u"f/5.6"_s);
    photo->setShutterSpeed(u"1/250 s"_s);
    photo->setIso(200 + (i % 4) * 200);
    return photo;
}

struct Banc : BancDeVues::Partage<Banc>, FenetreDeBanc {
    Banc()
    {
        magasin.remplir(nombreDePhotos, photoAnalysee);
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
            && pastilles(champs, MetadataLanguage::anglais) == communsAnglais
            && pastilles(champs, MetadataLanguage::francais) == communsFrancais
            && invite(champs, traduire(QStringLiteral("Ville")), true) == QStringLiteral("Concarneau");
    }
};

// From one photo selected (its inspector shown) to all of them.
void BM_ToutSelectionner(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const auto& ids = banc.fenetre->panneauDeLaGrille().modele().liste().ids;
    const CoeursOccupes occupes;
    MesuresDuBanc mesures(state);
    int tour = 0;
    for (auto _ : state) {
        if (!banc.choisirUnePhoto(ids[tour++ % 12])) {
            state.SkipWithError("the inspector did not show the photo clicked");
            break;
        }
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.fenetre, [&] { banc.toucheToutSelectionner(); }, [&] { return banc.toutAffiche(); });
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
BENCHMARK(BM_ToutSelectionner)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
