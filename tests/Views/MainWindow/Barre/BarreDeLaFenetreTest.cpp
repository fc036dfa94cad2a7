// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreEtSaBarre.h"

#include "Runs/TraductionCoordinator.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/AncresDuTutoriel.h"
#include "Views/MainWindow/Barre/IconeDesReglages.h"
#include "Views/MainWindow/Barre/TutorielDeLaFenetre.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/support/Encre.h"
#include "platform/Threads/FilPrincipal.h"

#include <QApplication>
#include <QMenu>

#include <functional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

using UneBarre = UneFenetreEtSaBarre;

// The centre, in the window, of a widget.
QPointF centreDans(const QWidget& w, const QWidget& fenetre)
{
    // mapTo takes the widget's own corner into the window's coordinates, so centres of widgets
    // with different parents can be compared. The widget must be a descendant of the window passed
    // in, which mapTo requires.
    return QRectF(w.mapTo(&fenetre, QPointF(0, 0)), w.size()).center();
}

// Paints the icon into an image and reads the pixel at the dot's centre, so the tests check the
// colour drawn and not just the value point() returns.
QColor couleurDuPoint(IconeDesReglages& icone)
{
    const QImage image = rendu(icone);
    return couleurA(image, icone.cadreDuPoint().center());
}

TEST_F(UneBarre, centreLaRechercheEtPlaceLeSymboleSelonLaLargeur)
{
    // 1100 gives the symbol's smallest margin, and 1600 lies past 1590, where the margin stops
    // growing, so both ends of its range are checked in a real window.
    for (const int largeur : {1100, 1600}) {
        ouvrir(largeur);
        auto& b = barre();
        ASSERT_TRUE(b.isVisible());
        // The search field's centre falls on the work bar's centre.
        const QPointF travail = centreDans(*b.barreDeTravail(), *principale);
        // The rectangle takes its width from largeurDeRecherche(), the width the bar computed. Its
        // height of 1 plays no part, since only the horizontal centre is compared.
        const QRectF champ(b.champ()->mapTo(principale.get(), QPointF(0, 0)), QSizeF(b.largeurDeRecherche(), 1));
        EXPECT_NEAR(champ.center().x(), travail.x(), 1.0) << largeur;
        // 170 and 360 are the bounds the search width is clamped to, whatever the window leaves
        // free.
        EXPECT_GE(b.largeurDeRecherche(), 170);
        EXPECT_LE(b.largeurDeRecherche(), 360);
        // The symbol's trailing margin: 10 at 1100, 24 from 1590.
        const double marge = largeur == 1100 ? 10 : 24;
        const QWidget* cadre = b.symbole()->parentWidget();
        EXPECT_EQ(cadre->width(), 58);
        // QRect::right() is left + width - 1, hence the extra - 1. With the symbol's last column
        // at 47 in the frame of 58, 58 - 47 - 1 leaves a margin of 10.
        EXPECT_NEAR(cadre->width() - b.symbole()->geometry().right() - 1, marge, 1.0) << largeur;
        // Nothing overlaps: the work bar ends before the settings button.
        EXPECT_LT(b.barreDeTravail()->mapTo(&b, QPoint(b.barreDeTravail()->width(), 0)).x(),
            b.boutonDesReglages()->mapTo(&b, QPoint(0, 0)).x())
            << largeur;
        enregistrerInstantanes(*principale, u"barre-de-la-fenetre-%1"_s.arg(largeur));
        // Destroys this width's window before the next turn opens another. The reference b points
        // into it and must not be used past this line.
        principale.reset();
    }
}

// The fixture is never signed in here. The checks go through the signed-out bar, a click on the
// settings button, an available version, then the selection and the search, each step keeping the
// state left by the one before.
TEST_F(UneBarre, sansCompteEteintAnalyserEtTraduireEtDemandeLOngletCompte)
{
    ajouter(u"a.jpg"_s, 1);
    ouvrir();
    auto& b = barre();
    // There is a photo to analyse and to translate, so the missing account is the one reason for
    // both buttons being off, and their tooltips say so.
    EXPECT_FALSE(b.bouton(BoutonDeTravail::analyser)->isEnabled());
    EXPECT_FALSE(b.bouton(BoutonDeTravail::traduire)->isEnabled());
    EXPECT_EQ(b.bouton(BoutonDeTravail::analyser)->toolTip(), u"Aucun compte connecté"_s);
    EXPECT_EQ(b.bouton(BoutonDeTravail::traduire)->toolTip(), u"Aucun compte connecté"_s);
    EXPECT_TRUE(b.bouton(BoutonDeTravail::exporter)->isEnabled());
    EXPECT_FALSE(b.bouton(BoutonDeTravail::retirer)->isEnabled());
    EXPECT_EQ(b.boutonDesReglages()->toolTip(), u"Réglages — connectez-vous pour activer l'analyse automatique"_s);
    // The cast gives null if the button carries another kind of icon. The assertion then stops the
    // test before the pointer is used.
    auto* icone = qobject_cast<IconeDesReglages*>(b.boutonDesReglages()->icone());
    ASSERT_NE(icone, nullptr);
    EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurSysteme::orange), couleurDuPoint(*icone), 12));

    // A tab other than the expected one is requested first, so the 0 read after the click proves
    // that the click wrote it.
    reglages->setOngletReglagesDemande(3);
    QTest::mouseClick(b.boutonDesReglages(), Qt::LeftButton);
    EXPECT_EQ(reglages->ongletReglagesDemande(), 0) << "the Compte tab";
    EXPECT_EQ(reglagesOuverts, 1);

    // A version available: the accent dot and the Interface tab, even signed out.
    travaux().setVersionDisponible([] { return std::optional<QString>(u"2.1"_s); });
    tourner();
    EXPECT_EQ(icone->point(), PointDesReglages::accent);
    EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::accent, icone), couleurDuPoint(*icone), 12));
    EXPECT_EQ(b.boutonDesReglages()->toolTip(), u"Réglages — la version 2.1 est disponible"_s);
    QTest::mouseClick(b.boutonDesReglages(), Qt::LeftButton);
    // Still signed out, yet the tab is 5 and no longer 0: an available version goes before the
    // missing account.
    EXPECT_EQ(reglages->ongletReglagesDemande(), 5);
    EXPECT_EQ(reglagesOuverts, 2);

    // Selecting enables Retirer and Supprimer; a search that hides everything disables Exporter.
    etat().setSelection({bibliotheque->photos().front()->identifier()});
    tourner();
    EXPECT_TRUE(b.bouton(BoutonDeTravail::retirer)->isEnabled());
    EXPECT_TRUE(b.bouton(BoutonDeTravail::supprimer)->isEnabled());
    // The selection is emptied first, so the search that hides the photo is what turns Exporter
    // off. The debounced text is set directly, which spares the test the typing delay.
    etat().setSelection({});
    etat().setDebouncedSearch(u"introuvable"_s);
    tourner();
    EXPECT_FALSE(b.bouton(BoutonDeTravail::exporter)->isEnabled());
}

// The targets of Analyser are the selected photos, or the visible ones when nothing is selected,
// less those whose file is missing. The test follows that count, then the buttons while a
// translation runs.
TEST_F(UneBarre, connecteCompteLesCiblesEtGardeTraduirePendantUneTraduction)
{
    connecter();
    auto a = ajouter(u"a.jpg"_s, 1);
    auto b = ajouter(u"b.jpg"_s, 2);
    // The last argument marks the file as missing, so c is visible and selectable but never
    // counted.
    auto c = ajouter(u"c.jpg"_s, 3, true);
    ouvrir();
    auto& barre = this->barre();
    EXPECT_TRUE(barre.bouton(BoutonDeTravail::analyser)->isEnabled());
    // Nothing is selected: a and b count, c does not, which makes 2 photos at one credit each.
    EXPECT_EQ(barre.bouton(BoutonDeTravail::analyser)->toolTip(), u"Analyser 2 photos — 2 crédits"_s)
        << "the missing file is no target";
    // Of the two selected photos, c is dropped for its missing file. One target remains, and both
    // nouns turn singular.
    etat().setSelection({a->identifier(), c->identifier()});
    tourner();
    EXPECT_EQ(barre.bouton(BoutonDeTravail::analyser)->toolTip(), u"Analyser 1 photo — 1 crédit"_s);
    EXPECT_EQ(barre.boutonDesReglages()->toolTip(), u"Réglages"_s);
    auto* icone = qobject_cast<IconeDesReglages*>(barre.boutonDesReglages()->icone());
    EXPECT_EQ(icone->point(), PointDesReglages::aucun);

    // A running translation: Analyser off (in both the bar and the record), Traduire still on.
    etat().traduction()->setIsRunning(true);
    tourner();
    EXPECT_FALSE(barre.bouton(BoutonDeTravail::analyser)->isEnabled());
    EXPECT_TRUE(barre.bouton(BoutonDeTravail::traduire)->isEnabled());
    // The record read through travaux() must agree with the buttons, or another reader of it would
    // offer an analysis that the bar refuses.
    EXPECT_FALSE(travaux().actionsDuTravail().analysePossible);
    EXPECT_TRUE(travaux().actionsDuTravail().traductionPossible);
    // Clearing the flag must bring Analyser back: the run holds it off for its own duration and
    // leaves nothing behind.
    etat().traduction()->setIsRunning(false);
    tourner();
    EXPECT_TRUE(barre.bouton(BoutonDeTravail::analyser)->isEnabled());
}

// Another context's saves add, mark missing and remove photos: the count of the visible targets
// follows each, whether the library has a missing file or none.
TEST_F(UneBarre, compteLesCiblesAuFilDesEnregistrementsDUnAutreContexte)
{
    connecter();
    // Identifiers are kept rather than the photos themselves, because each context fetches its own
    // object for the same photo.
    const QUuid a = ajouter(u"a.jpg"_s, 1)->identifier();
    const QUuid b = ajouter(u"b.jpg"_s, 2)->identifier();
    ouvrir();
    // Reads the tooltip afresh at each call, so the waits below can poll it until the bar has
    // caught up.
    const auto aide = [this] { return barre().bouton(BoutonDeTravail::analyser)->toolTip(); };
    EXPECT_EQ(aide(), u"Analyser 2 photos — 2 crédits"_s);
    // A save of another context, on a thread of its own.
    const auto enregistrer = [this](const std::function<void(ModelContext&)>& changer) {
        // The context is created, changed, saved and destroyed on the new thread. The join ends
        // the save before the captured references go out of scope, but the window may take it in
        // later, which is why the caller waits for the tooltip.
        std::thread([&] {
            auto fond = conteneur->nouveauContexte();
            changer(*fond);
            fond->save();
        }).join();
    };
    const auto nouvelle = [](const QString& nom, int ordre) {
        auto photo = std::make_shared<Photo>(nom, u"/photos/"_s + nom, u"jpg"_s);
        // The import dates lie a second apart for each step of ordre, so sorting by import date
        // gives one possible order.
        photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + ordre, Qt::UTC));
        return photo;
    };
    // An unknown identifier would give an empty pointer, which the steps dereference at once. Each
    // step must therefore name a photo that is still in the library.
    const auto une = [](ModelContext& fond, const QUuid& id) { return fond.fetch<Photo>(QSet<QUuid>{id}).value(0); };

    struct Etape {
        const char* quoi;
        std::function<void(ModelContext&)> changer;
        QString attendue;
    };
    // The steps build on one another and cannot be reordered. From a and b: c makes 3, b missing
    // makes 2, d makes 3, a removed makes 2 (c and d), b back makes 3, b removed makes 2 again.
    const Etape etapes[] = {
        {"a photo added", [&](ModelContext& fond) { fond.insert(nouvelle(u"c.jpg"_s, 3)); },
            u"Analyser 3 photos — 3 crédits"_s},
        {"a file gone missing", [&](ModelContext& fond) { une(fond, b)->setFileIsMissing(true); },
            u"Analyser 2 photos — 2 crédits"_s},
        {"a photo added beside a missing file", [&](ModelContext& fond) { fond.insert(nouvelle(u"d.jpg"_s, 4)); },
            u"Analyser 3 photos — 3 crédits"_s},
        {"a photo removed", [&](ModelContext& fond) { fond.remove(une(fond, a)); },
            u"Analyser 2 photos — 2 crédits"_s},
        {"the missing file back", [&](ModelContext& fond) { une(fond, b)->setFileIsMissing(false); },
            u"Analyser 3 photos — 3 crédits"_s},
        {"the photo with it removed", [&](ModelContext& fond) { fond.remove(une(fond, b)); },
            u"Analyser 2 photos — 2 crédits"_s},
    };
    for (const Etape& etape : etapes) {
        enregistrer(etape.changer);
        // The wait covers the time the save takes to reach the window. On failure the message
        // shows the last tooltip read beside the step's name.
        EXPECT_TRUE(attendre([&] { return aide() == etape.attendue; }))
            << etape.quoi << ": " << aide().toStdString();
    }

    // Under a filter the visible photos are not the library's: only their own missing files
    // are left out.
    ajouter(u"e.jpg"_s, 5);
    const auto f = ajouter(u"f.jpg"_s, 6, true);
    // The status sets f apart from the others, so the filter below hides it while its missing file
    // still belongs to the library.
    f->setStatus(PhotoStatus::pret);
    contexte().save();
    EXPECT_TRUE(attendre([&] { return aide() == u"Analyser 3 photos — 3 crédits"_s; })) << aide().toStdString();
    etat().setFilter(LibraryFilter::status(PhotoStatus::aTraiter));
    tourner();
    // The filter shows c, d and e, all with their files. Taking the library's one missing file, f,
    // off that list would wrongly give 2.
    EXPECT_EQ(aide(), u"Analyser 3 photos — 3 crédits"_s);
}

// Every file of the library missing (its disk unplugged), then one found again: under a filter and
// under "Fichier introuvable", the count of the visible targets follows each.
TEST_F(UneBarre, compteLesCiblesQuandLesFichiersDeLaBibliothequeManquent)
{
    connecter();
    // All three photos start with a missing file, so the window opens with visible photos and no
    // target.
    ajouter(u"a.jpg"_s, 1, true);
    const QUuid b = ajouter(u"b.jpg"_s, 2, true)->identifier();
    ajouter(u"c.jpg"_s, 3, true);
    ouvrir();
    const auto aide = [this] { return barre().bouton(BoutonDeTravail::analyser)->toolTip(); };
    // Copies b because the lambda is stored in a step and run later. The change is saved through
    // another context on its own thread, so the window learns of it from the save and not from a
    // direct edit.
    const auto retrouver = [this, b] {
        std::thread([&] {
            auto fond = conteneur->nouveauContexte();
            fond->fetch<Photo>(QSet<QUuid>{b}).value(0)->setFileIsMissing(false);
            fond->save();
        }).join();
    };
    struct Etape {
        const char* quoi;
        std::function<void()> faire;
        QString attendue;
        // Whether Analyser is on once the step has settled: being signed in is not enough, there
        // must be at least one target.
        bool possible;
    };
    // The filter and the found file carry over from step to step. With b found again the status
    // shows one target. The missing-file filter then shows a and c, neither of them a target, and
    // going back to the status gives b again.
    const Etape etapes[] = {
        {"a status, every file missing", [&] { etat().setFilter(LibraryFilter::status(PhotoStatus::aTraiter)); },
            u"Analyser 0 photo — 0 crédit"_s, false},
        {"one file found again", retrouver, u"Analyser 1 photo — 1 crédit"_s, true},
        {"the missing files", [&] { etat().setFilter(LibraryFilter::missingFile()); },
            u"Analyser 0 photo — 0 crédit"_s, false},
        {"the status again", [&] { etat().setFilter(LibraryFilter::status(PhotoStatus::aTraiter)); },
            u"Analyser 1 photo — 1 crédit"_s, true},
    };
    for (const Etape& etape : etapes) {
        etape.faire();
        EXPECT_TRUE(attendre([&] { return aide() == etape.attendue; })) << etape.quoi << ": " << aide().toStdString();
        // Checked after the wait, so the button is read once the tooltip shows that the bar has
        // taken in the step.
        EXPECT_EQ(barre().bouton(BoutonDeTravail::analyser)->isEnabled(), etape.possible) << etape.quoi;
    }
}

// The tutorial finds the widget of each step through the anchors. They must name live, visible
// widgets of this window, even after a button was rebuilt, and the layer above the content must
// not take clicks while no step is shown.
TEST_F(UneBarre, inscritChaqueAncreSurUnWidgetVivantEtGardeLHoteTransparentHorsDuTutoriel)
{
    ouvrir();
    const auto& ancres = travaux().ancres();
    const QList<EtapeTutoriel> attendues{EtapeTutoriel::importer, EtapeTutoriel::analyser, EtapeTutoriel::traduire,
        EtapeTutoriel::exporter, EtapeTutoriel::corbeille, EtapeTutoriel::supprimer, EtapeTutoriel::recherche,
        EtapeTutoriel::tri, EtapeTutoriel::reglages};
    // The assertion on a null target leaves this lambda and not the whole test, so the checks
    // after the call still run.
    auto verifier = [&] {
        for (const EtapeTutoriel etape : attendues) {
            QWidget* cible = ancres.cible(etape);
            ASSERT_NE(cible, nullptr) << int(etape);
            EXPECT_TRUE(cible->isVisible()) << int(etape);
            EXPECT_EQ(cible->window(), principale.get()) << int(etape);
        }
    };
    verifier();
    // A rebuilt button (the sort title, Analyser's colour) is filed again.
    etat().setTri(TriGrille::nom);
    etat().setTriCroissant(true);
    tourner();
    // The new title shows that the sort button has followed the change before the anchors are
    // checked a second time.
    EXPECT_EQ(barre().boutonDeTri()->accessibleName(), u"Trier : Nom"_s);
    verifier();

    // The host covers the window's content and lets clicks through outside a step.
    auto& hote = travaux().hoteDuTutoriel();
    EXPECT_EQ(hote.parentWidget(), principale->centralWidget());
    // The host is a child of the central widget, so covering it means having its rectangle, whose
    // origin is (0, 0).
    EXPECT_EQ(hote.geometry(), principale->centralWidget()->rect());
    EXPECT_TRUE(hote.testAttribute(Qt::WA_TransparentForMouseEvents));
    etat().setEtapeTutoriel(EtapeTutoriel::importer);
    // No turn of the event loop comes first: the host must start and stop taking clicks within the
    // very call that changes the step.
    EXPECT_FALSE(hote.testAttribute(Qt::WA_TransparentForMouseEvents));
    etat().setEtapeTutoriel(std::nullopt);
    EXPECT_TRUE(hote.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Chooses the entry titled `titre` of the pop-up menu once it is open, with a click.
void choisirDansLeMenu(const QString& titre, QStringList* vus = nullptr)
{
    // Call this before the click that opens the menu, as the work is queued and needs the menu on
    // screen. The title is copied for that reason, and the list behind vus must live until the
    // menu has closed.
    FilPrincipal::plusTard([titre, vus] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        if (vus) {
            // The titles are gathered before the click, which closes the menu.
            for (QAction* action : menu->actions())
                *vus << action->text();
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == titre) {
                // The click lands at the centre of the entry as the menu lays it out, so the entry
                // is reached by the mouse as a user would and not triggered directly.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        // With no such entry the menu is closed here, or it would stay open and hold up the test
        // that waits for it.
        menu->close();
        ADD_FAILURE() << "no entry " << titre.toStdString();
    });
}

TEST_F(UneBarre, trieParLeMenuEtGardeLOrdreChoisi)
{
    // Names and import ranks disagree on purpose: by name the order is a, b, c, and by most recent
    // import it is b, a, c, so neither result can pass for the other.
    ajouter(u"c.jpg"_s, 1);
    ajouter(u"a.jpg"_s, 2);
    ajouter(u"b.jpg"_s, 3);
    ouvrir();
    auto noms = [this] {
        QStringList n;
        const auto& modele = fenetre->panneauDeLaGrille().modele();
        for (int i = 0; i < modele.rowCount(); ++i)
            n << modele.index(i, 0).data(Qt::DisplayRole).toString();
        return n;
    };
    EXPECT_EQ(barre().boutonDeTri()->accessibleName(), u"Trier : Import"_s);

    QStringList vus;
    choisirDansLeMenu(u"Nom"_s, &vus);
    QTest::mouseClick(barre().boutonDeTri(), Qt::LeftButton);
    // The directions listed are those of the order in force when the menu opened, the import date,
    // and not those of the name chosen in it.
    EXPECT_TRUE(vus.contains(u"Les plus récentes d'abord"_s));
    tourner();
    EXPECT_EQ(etat().tri(), TriGrille::nom);
    // Choosing an order sets its direction too, without a click on a direction: ascending for the
    // name here, descending for the import date below.
    EXPECT_TRUE(etat().triCroissant());
    // The choice is also written to the defaults, under the order's name.
    EXPECT_EQ(defauts->string(u"triGrille"_s), u"nom"_s);
    EXPECT_EQ(barre().boutonDeTri()->accessibleName(), u"Trier : Nom"_s);
    // The number of rows is awaited first, so a list still filling is told apart from one in the
    // wrong order.
    ASSERT_TRUE(attendre([&] { return noms().size() == 3; }));
    EXPECT_TRUE(attendre([&] {
        return noms() == QStringList{u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s};
    })) << noms().join(u' ').toStdString();

    // Back to the import date: the most recent first.
    choisirDansLeMenu(u"Date d'import"_s);
    QTest::mouseClick(barre().boutonDeTri(), Qt::LeftButton);
    tourner();
    EXPECT_EQ(etat().tri(), TriGrille::importe);
    EXPECT_FALSE(etat().triCroissant());
    EXPECT_TRUE(attendre([&] {
        return noms() == QStringList{u"b.jpg"_s, u"a.jpg"_s, u"c.jpg"_s};
    })) << noms().join(u' ').toStdString();
}

} // namespace
