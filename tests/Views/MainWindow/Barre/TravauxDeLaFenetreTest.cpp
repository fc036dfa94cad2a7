// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreEtSaBarre.h"

#include "Files/Import/ImportService.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/MainWindow/Barre/CibleDuDepot.h"
#include "Views/MainWindow/Barre/ImportDeLaFenetre.h"
#include "Views/MainWindow/Barre/TutorielDeLaFenetre.h"
#include "Views/MainWindow/PublicationDesActions.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

#include "Views/support/Encre.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using DesTravaux = UneFenetreEtSaBarre;

// Sends a drop of `urls` onto the window's content, as the desktop would; whether it was taken.
bool deposer(FenetrePrincipale& fenetre, const QList<QUrl>& urls)
{
    // `sendEvent` delivers before it returns, so both events may point at this local object. What
    // the window needs after the drop has to be copied from it by then.
    QMimeData donnees;
    donnees.setUrls(urls);
    const QPointF point(fenetre.width() / 2.0, fenetre.height() / 2.0);
    // The enter goes first because Qt hands a drop to the widget that accepted the enter before
    // it. The answer of the helper is the drop's own acceptance, not the enter's.
    QDragEnterEvent entree(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&fenetre, &entree);
    QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&fenetre, &depot);
    return depot.isAccepted();
}

// Local file addresses in the order of `chemins`. The tests on the queue compare lists whole, so
// that order counts.
QList<QUrl> adresses(const QStringList& chemins)
{
    QList<QUrl> urls;
    for (const auto& c : chemins)
        urls << QUrl::fromLocalFile(c);
    return urls;
}

TEST_F(DesTravaux, publientLesDeuxRecordsEtLeurActionsAgissentSurLEtat)
{
    auto a = ajouter(u"a.jpg"_s, 1);
    auto b = ajouter(u"b.jpg"_s, 2, true);
    ouvrir();
    auto& publication = travaux().publication();
    ASSERT_TRUE(publication.travail().has_value());
    ASSERT_TRUE(publication.selection().has_value());
    // `connecter` was not called, so the account is signed out: analysis is closed while export
    // stays open.
    EXPECT_FALSE(publication.travail()->analysePossible) << "no account";
    EXPECT_TRUE(publication.travail()->exportPossible);
    EXPECT_EQ(publication.selection()->nombre, 0);

    // The selection is written to the state, and the published record follows on a turn of the
    // loop. Checks on `etat()` can come at once, those on `publication` after `tourner` or
    // `attendre`.
    etat().setSelection({a->identifier(), b->identifier()});
    tourner();
    EXPECT_EQ(publication.selection()->nombre, 2);
    EXPECT_EQ(publication.selection()->fichiers, QList<QUrl>{QUrl::fromLocalFile(a->filePath())})
        << "the missing file is left out";
    // The file back: the next evaluation lists it.
    b->setFileIsMissing(false);
    // The flag is changed without a save, and the selection is not touched: the change of the
    // photo alone must bring the list from one file to two.
    EXPECT_TRUE(attendre([&] { return publication.selection()->fichiers.size() == 2; }));
    // The actions only fill the state's pending lists, here with two identifiers each. `effacer`
    // still finds both photos after `retirer`, so asking for a removal leaves the selection as it
    // was.
    publication.selection()->retirer();
    EXPECT_EQ(etat().pendingRemoval().size(), 2);
    publication.selection()->effacer();
    EXPECT_EQ(etat().pendingEffacement().size(), 2);
    publication.selection()->toutDeselectionner();
    EXPECT_TRUE(etat().selection().isEmpty());

    // Sorting from the menus: the import date most recent first, the others from their start;
    // both end a custom order.
    etat().setOrdrePerso(QList<QUuid>{b->identifier(), a->identifier()});
    tourner();
    EXPECT_TRUE(publication.travail()->ordrePerso);
    // Each choice of a sort sets its own direction: `format` gives ascending, `importe`
    // descending. `ordonner(true)` then turns the direction alone, which is why `tri` is still
    // `importe` at the end with `croissant` true.
    publication.travail()->trier(TriGrille::format);
    EXPECT_FALSE(etat().ordrePerso().has_value());
    EXPECT_TRUE(etat().triCroissant());
    publication.travail()->trier(TriGrille::importe);
    EXPECT_FALSE(etat().triCroissant());
    publication.travail()->ordonner(true);
    EXPECT_TRUE(etat().triCroissant());
    tourner();
    EXPECT_EQ(publication.travail()->tri, TriGrille::importe);
    EXPECT_TRUE(publication.travail()->croissant);

    // The size of the thumbnails goes through the shared notification centre, not through the
    // state. The first argument is a signed step: 30 to enlarge, -30 to reduce.
    QSignalSpy taille(&NotificationsPictavo::centre(), &NotificationsPictavo::pictavoTailleDesVignettes);
    publication.travail()->agrandir();
    publication.travail()->reduire();
    ASSERT_EQ(taille.size(), 2);
    EXPECT_EQ(taille[0][0].toDouble(), 30.0);
    EXPECT_EQ(taille[1][0].toDouble(), -30.0);

    publication.travail()->exporter();
    EXPECT_TRUE(etat().showExport());
}

TEST_F(DesTravaux, renommentUnePhotoSurPlaceOuPlusieursParLaFeuille)
{
    auto a = ajouter(u"a.jpg"_s, 1);
    auto b = ajouter(u"b.jpg"_s, 2);
    auto c = ajouter(u"c.jpg"_s, 3);
    ouvrir();
    // Renaming has two ways out, and each case checks both: a signal on the shared centre for a
    // rename in place, or identifiers in `pendingRename` for the sheet.
    QSignalSpy surPlace(&NotificationsPictavo::centre(), &NotificationsPictavo::pictavoRenommerUne);
    struct Cas {
        QSet<QUuid> selection;
        std::optional<LibraryFilter> filtre;
        int surPlace;
        qsizetype feuille;
    };
    // One photo gives one signal and an empty sheet, two photos give no signal and a sheet of two.
    // In the last case no photo carries the tag, so the selected one is hidden and neither way is
    // taken.
    const Cas cas[] = {
        {{a->identifier()}, std::nullopt, 1, 0},
        {{a->identifier(), c->identifier()}, std::nullopt, 0, 2},
        // Only photos hidden by the filter: nothing.
        {{b->identifier()}, LibraryFilter::etiquette(u"absente"_s), 0, 0},
    };
    for (const auto& cas : cas) {
        // What the case before left is cleared first: the second leaves two identifiers in
        // `pendingRename`, which would make the third, expecting none, fail.
        surPlace.clear();
        etat().setPendingRename({});
        etat().setFilter(cas.filtre);
        etat().setSelection(cas.selection);
        tourner();
        travaux().actionsSurLaSelection().renommer();
        EXPECT_EQ(surPlace.size(), cas.surPlace);
        // The spy's first entry exists only when a signal was expected, and `front()` on an empty
        // list is undefined.
        if (cas.surPlace == 1) {
            EXPECT_EQ(surPlace.front().front().toUuid(), a->identifier());
        }
        EXPECT_EQ(etat().pendingRename().size(), cas.feuille);
    }
}

TEST_F(DesTravaux, importentUnDepotDeFichiersEtDeDossierEnUnSeulImport)
{
    ouvrir();
    const QStringList chemins{
        image(u"depot/un.jpg"_s), image(u"depot/deux.jpg"_s, Qt::red), image(u"depot/trois.jpg"_s, Qt::green)};
    // This file's path is not kept: only its folder is dropped, so the import has to look inside
    // the folder to find it.
    image(u"depot/dossier/quatre.jpg"_s, Qt::yellow);
    QSignalSpy termines(&travaux().import(), &ImportDeLaFenetre::importTermine);
    ASSERT_TRUE(deposer(*fenetre, adresses(chemins + QStringList{dossier.filePath(u"depot/dossier"_s)})));
    // The enter sent by `deposer` marks the window as targeted, and the drop must take the mark
    // away, since no leave event follows a drop.
    EXPECT_FALSE(etat().isTargetedForDrop());
    ASSERT_TRUE(attendre([&] { return termines.size() == 1; }));
    // A few more turns before counting again: an import started separately for the folder would
    // have a chance to add its own signal. The count is 3 files + 1 in the folder = 4.
    tourner();
    EXPECT_EQ(termines.size(), 1) << "one import";
    EXPECT_EQ(termines.front().front().toInt(), 4);
    ASSERT_TRUE(etat().banner().has_value());
    EXPECT_EQ(etat().banner()->title, u"4 photos importées"_s);
    EXPECT_FALSE(etat().banner()->isError);
    // The library takes the import through its change feed, on a later turn of the loop.
    EXPECT_TRUE(attendre([&] { return bibliotheque->photos().size() == 4; })) << bibliotheque->photos().size();
}

TEST_F(DesTravaux, refusentLesPhotosGlisseesDepuisLaGrillePendantUneMinute)
{
    ouvrir();
    const QString chemin = image(u"retour/a.jpg"_s);
    // The start of the drag is noted for the whole process, not for this window, and is read
    // against the test's clock. It must be put back to `std::nullopt` before the test ends, or it
    // would reach the tests that follow.
    DepartDuGlisser::noterLeDepart(horloge.maintenant());
    EXPECT_FALSE(deposer(*fenetre, adresses({chemin})));
    tourner();
    EXPECT_FALSE(etat().banner().has_value());
    EXPECT_TRUE(bibliotheque->photos().isEmpty());

    // A minute on, the same drag counts as coming from outside.
    horloge.avancer(60s);
    QSignalSpy termines(&travaux().import(), &ImportDeLaFenetre::importTermine);
    // The clock stands exactly 60 s after the noted start and the drop is taken, so the refusal
    // does not include the sixtieth second.
    EXPECT_TRUE(deposer(*fenetre, adresses({chemin})));
    DepartDuGlisser::noterLeDepart(std::nullopt);
    ASSERT_TRUE(attendre([&] { return termines.size() == 1; }));
    EXPECT_TRUE(attendre([&] { return bibliotheque->photos().size() == 1; })) << bibliotheque->photos().size();
}

TEST_F(DesTravaux, importentApresLuiLesFichiersArrivesPendantUnImport)
{
    ouvrir();
    QStringList premiers;
    for (int i = 0; i < 6; ++i)
        premiers << image(u"premiers/%1.jpg"_s.arg(i), QColor(i * 30, 10, 10));
    const QString suivant = image(u"suivants/x.jpg"_s, Qt::blue);
    const QString dernier = image(u"suivants/y.jpg"_s, Qt::cyan);
    QSignalSpy termines(&travaux().import(), &ImportDeLaFenetre::importTermine);
    travaux().importer(adresses(premiers));
    // The import is under way as soon as `importer` returns, with no turn of the loop. The rest
    // rests on this: files handed over to an idle window would start an import instead of waiting.
    ASSERT_TRUE(etat().importService().isImporting());
    // Handed over while the import runs, in this order. A drop's files come through a queued call:
    // that call alone is delivered, since a turn of the loop could let the six files' import end
    // and take the queue before the test looks.
    travaux().importer(adresses({suivant}));
    EXPECT_TRUE(deposer(*fenetre, adresses({dernier})));
    QCoreApplication::sendPostedEvents(&travaux().import(), QEvent::MetaCall);
    EXPECT_EQ(travaux().import().enAttente(), adresses({suivant, dernier}));
    // Two ends for three handovers: the six files, then the two waiting ones together in a single
    // import. One import per handover would give 6, 1 and 1.
    ASSERT_TRUE(attendre([&] { return termines.size() == 2; }));
    EXPECT_EQ(termines[0][0].toInt(), 6);
    EXPECT_EQ(termines[1][0].toInt(), 2);
    EXPECT_TRUE(travaux().import().enAttente().isEmpty());
    EXPECT_TRUE(attendre([&] { return bibliotheque->photos().size() == 8; })) << bibliotheque->photos().size();
    // The banner is that of the last import, which replaced the one for the six photos.
    EXPECT_EQ(etat().banner()->title, u"2 photos importées"_s);
}

TEST_F(DesTravaux, importentCeQueLePanneauDonneEtRienQuandIlEstAnnule)
{
    ouvrir();
    const QString chemin = image(u"panneau/a.jpg"_s);
    QSignalSpy termines(&travaux().import(), &ImportDeLaFenetre::importTermine);
    // `choisir` stands in for the file panel, and an empty list is what a cancelled panel gives.
    // No import starts and no banner shows.
    travaux().choisir = [] { return QList<QUrl>{}; };
    travaux().importerDepuisLePanneau();
    tourner();
    EXPECT_FALSE(etat().importService().isImporting());
    EXPECT_FALSE(etat().banner().has_value());
    travaux().choisir = [&] { return adresses({chemin}); };
    // The empty library's button runs the same import.
    Q_EMIT fenetre->importDemande();
    ASSERT_TRUE(attendre([&] { return termines.size() == 1; }));
    EXPECT_TRUE(attendre([&] { return bibliotheque->photos().size() == 1; })) << bibliotheque->photos().size();
    EXPECT_EQ(etat().banner()->title, u"1 photo importée"_s);
}

// Makes the photo complete in English: title, caption, keyword, both categories, no place.
void completer(Photo& photo)
{
    // The texts are complete in English only, so a test using this must set the metadata language
    // to English. The caller saves the context afterwards.
    photo.enregistrerFiche(FicheDeLangue{u"Titre"_s, u"Légende"_s, {u"mot"_s}}, MetadataLanguage::anglais);
    photo.setPrimaryCategory(u"Nature"_s);
    photo.setSecondaryCategory(u"Animaux"_s);
}

TEST_F(DesTravaux, avertissentQuIlNyARienACompleterOuOuvrentLaFeuilleDAnalyse)
{
    // `connecter` replaces the fixture's account with a new object, so it comes before `ouvrir`
    // makes the window.
    connecter();
    reglages->setMetadataLanguage(MetadataLanguage::anglais);
    auto a = ajouter(u"a.jpg"_s, 1);
    auto b = ajouter(u"b.jpg"_s, 2);
    auto c = ajouter(u"c.jpg"_s, 3);
    for (const auto& p : {a, b, c})
        completer(*p);
    contexte().save();
    ouvrir();
    // Set beforehand to show that it is taken back when there is nothing to complete: left on, it
    // would carry over to the next opening of the sheet.
    etat().setRemplacerAuDepart(true);
    travaux().ouvrirAnalyse();
    ASSERT_TRUE(attendre([&] { return etat().avertirRienACompleter(); }));
    EXPECT_FALSE(etat().showAnalysisSheet());
    EXPECT_FALSE(etat().remplacerAuDepart());

    // One caption missing: the sheet.
    etat().setAvertirRienACompleter(false);
    // Only the caption of `b` is emptied, in the language of the settings. One gap in one photo of
    // three is enough for the sheet. The warning was lowered above, so the last check speaks of
    // this second call.
    auto fiche = b->fiche(MetadataLanguage::anglais);
    fiche.legende.clear();
    b->enregistrerFiche(fiche, MetadataLanguage::anglais);
    contexte().save();
    travaux().ouvrirAnalyse();
    ASSERT_TRUE(attendre([&] { return etat().showAnalysisSheet(); }));
    EXPECT_FALSE(etat().avertirRienACompleter());
}

TEST_F(DesTravaux, remplissentLesChampsParDefautAvantDeTraduire)
{
    auto a = ajouter(u"a.jpg"_s, 1);
    a->setCredit(u"Crédit déjà là"_s);
    contexte().save();
    reglages->setDefaultPseudonym(u"Pseudo"_s);
    reglages->setDefaultCredit(u"Crédit"_s);
    reglages->setDefaultSource(u"Source"_s);
    reglages->setDefaultCopyright(u"© Moi"_s);
    ouvrir();
    // The checks follow with no turn of the loop: the defaults are written before
    // `demarrerTraduction` returns, even signed out. Only empty fields take them, so the credit
    // already there stays.
    travaux().demarrerTraduction({a}, MetadataLanguage::francais);
    EXPECT_EQ(a->pseudonym(), u"Pseudo"_s);
    EXPECT_EQ(a->credit(), u"Crédit déjà là"_s);
    EXPECT_EQ(a->source(), u"Source"_s);
    EXPECT_EQ(a->copyright(), u"© Moi"_s);
}

TEST_F(DesTravaux, demarrentLeTutorielSeptDixiemesApresLaBienvenueEtChoisissentUnePhoto)
{
    auto a = ajouter(u"a.jpg"_s, 1);
    auto b = ajouter(u"b.jpg"_s, 2);
    ouvrir();
    etat().setDrapeau(RootView::cleBienvenueVue, true);
    // The delay runs on the test's clock: nothing at 699 ms, the first step at 700. The tutorial
    // counts as seen from its start, not from its end.
    horloge.avancer(699ms);
    EXPECT_FALSE(etat().etapeTutoriel().has_value());
    horloge.avancer(1ms);
    EXPECT_EQ(etat().etapeTutoriel(), EtapeTutoriel::colonne);
    EXPECT_TRUE(etat().drapeau(RootView::cleTutorielDejaVu));

    // The inspector's step: the first visible photo (the most recent import) when none is selected.
    etat().setEtapeTutoriel(EtapeTutoriel::panneau);
    // `ajouter` dates the imports by `ordre`: `b` is one second later than `a`, so it comes first
    // in the grid.
    EXPECT_EQ(etat().selection(), QSet<QUuid>{b->identifier()});
    // A selection already made stays.
    etat().setEtapeTutoriel(EtapeTutoriel::grille);
    etat().setSelection({a->identifier()});
    etat().setEtapeTutoriel(EtapeTutoriel::panneau);
    EXPECT_EQ(etat().selection(), QSet<QUuid>{a->identifier()});
    // Ending it over a library with photos keeps the selection; seen once, it does not start again.
    etat().setEtapeTutoriel(std::nullopt);
    EXPECT_EQ(etat().selection(), QSet<QUuid>{a->identifier()});
    // The flag is lowered first so that raising it is a change again. The clock then goes 1 s,
    // past the 700 ms, and only the tutorial's own flag can hold it back.
    etat().setDrapeau(RootView::cleBienvenueVue, false);
    etat().setDrapeau(RootView::cleBienvenueVue, true);
    horloge.avancer(1s);
    EXPECT_FALSE(etat().etapeTutoriel().has_value());
    // The help button starts it whatever was seen.
    travaux().tutoriel().demarrer();
    EXPECT_EQ(etat().etapeTutoriel(), EtapeTutoriel::colonne);
}

TEST_F(DesTravaux, choisissentLaPremierePhotoDeDemoSurUneBibliothequeVide)
{
    ouvrir();
    // The demo photos are made without being inserted in the context, so the library stays empty
    // while the tutorial has something to select.
    auto demo1 = std::make_shared<Photo>(u"demo-1.jpg"_s, u"/demo/demo-1.jpg"_s, u"jpg"_s);
    auto demo2 = std::make_shared<Photo>(u"demo-2.jpg"_s, u"/demo/demo-2.jpg"_s, u"jpg"_s);
    travaux().tutoriel().setPhotosDeDemo([=] { return QList<std::shared_ptr<Photo>>{demo1, demo2}; });
    // The welcome window seen, the window closed before the delay: nothing starts.
    etat().setDrapeau(RootView::cleBienvenueVue, true);
    EXPECT_TRUE(travaux().tutoriel().departEnAttente());
    // Started by hand while the delayed start is still pending, since the clock has not moved.
    travaux().tutoriel().demarrer();
    etat().setEtapeTutoriel(EtapeTutoriel::panneau);
    EXPECT_EQ(etat().selection(), QSet<QUuid>{demo1->identifier()});
    etat().setEtapeTutoriel(std::nullopt);
    // Unlike photos of the library, which stay selected when the tutorial ends, these identifiers
    // would name nothing in the grid.
    EXPECT_TRUE(etat().selection().isEmpty()) << "the demo photos leave the selection";
}

} // namespace

namespace {

TEST_F(DesTravaux, montrentLaCibleDuDepotPendantLeGlisserDeFichiersVenusDAilleurs)
{
    ajouter(u"a.jpg"_s, 1);
    ouvrir(1100);
    auto& cible = travaux().cibleDuDepot();
    EXPECT_FALSE(cible.isVisible());
    QMimeData donnees;
    donnees.setUrls(adresses({image(u"glisse/a.jpg"_s)}));
    const QPoint centre(fenetre->width() / 2, fenetre->height() / 2);
    // The enter is sent alone, without `deposer`, because the target has to be looked at before a
    // drop or a leave hides it.
    QDragEnterEvent entree(centre, Qt::CopyAction, &donnees, Qt::LeftButton, {});
    QCoreApplication::sendEvent(fenetre, &entree);
    EXPECT_TRUE(entree.isAccepted());
    ASSERT_TRUE(etat().isTargetedForDrop());
    ASSERT_TRUE(cible.isVisible());
    EXPECT_EQ(cible.geometry(), fenetre->rect());
    EXPECT_EQ(cible.texte(), u"Déposez vos photos ici"_s);
    EXPECT_TRUE(cible.testAttribute(Qt::WA_TransparentForMouseEvents));
    // The stroke 8 inside the edge, the capsule in the middle, both drawn over the content.
    const QImage image = rendu(*fenetre);
    const QPoint bord(9, fenetre->height() / 2);
    // The line is dashed, so one pixel could fall in a gap. A column of 32 pixels is read at x =
    // 9, just inside the stroke's place, and 10 green ones are enough wherever the dashes begin.
    int verts = 0;
    for (int y = bord.y() - 16; y < bord.y() + 16; ++y)
        verts += memeCouleur(cible.vert(), couleurA(image, bord.x(), y), 40) ? 1 : 0;
    EXPECT_GE(verts, 10) << "a dashed green line";
    // The point is taken 30 right and 10 down from the corner of the capsule's rectangle, as the
    // corner itself lies outside the rounded end.
    EXPECT_TRUE(memeCouleur(Qt::white, couleurA(image, cible.capsule().toRect().topLeft() + QPoint(30, 10)), 6));
    enregistrerInstantanes(*fenetre, u"cible-du-depot"_s);

    QDragLeaveEvent sortie;
    QCoreApplication::sendEvent(fenetre, &sortie);
    EXPECT_FALSE(cible.isVisible());
    // The user's photos dragged out of the grid show no target.
    DepartDuGlisser::noterLeDepart(horloge.maintenant());
    // The same enter event as before: only the noted start of the drag differs, so it alone keeps
    // the target hidden.
    QCoreApplication::sendEvent(fenetre, &entree);
    EXPECT_FALSE(cible.isVisible());
    DepartDuGlisser::noterLeDepart(std::nullopt);
}

} // namespace
