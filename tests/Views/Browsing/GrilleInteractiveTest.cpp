// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/GrilleInteractive.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Models/Vocabulaires/TriGrille.h"
#include "Views/Browsing/ChampDeRenommage.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/MenuDesVignettes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/OuvrirAvec.h"
#include "Views/Browsing/PhotosDeTest.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Kit/Fenetres/FinDuGlisser.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/support/Instantanes.h"

#include "support/AffichageQt.h"
#include "support/HorlogeFactice.h"
#include "support/SousLInterface.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A library of 12 photos with real JPEG files, shown by the grid in file-name order; the test
// plays the main window: it keeps the shown list, reorders it through onDeplacer and records the
// renames.
struct UneGrilleInteractive : ::testing::Test, PhotosDeTest {
    // The tests compare menu titles and window captures in French, so the language is chosen
    // before anything is built.
    SousLInterface francais{LangueInterface::francais};
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<MemoListes> memo;
    std::unique_ptr<ModeleDeLaGrille> modele;
    // The grid reads the time from this clock, so the tests decide how old a drag is and when time
    // passes, without waiting.
    HorlogeFactice horloge;
    std::unique_ptr<GrilleInteractive> grille;
    // Photos and identifiers run in parallel: the same index must name the same photo in both
    // lists, since an index found in one is used in the other.
    ListeAffichee liste;
    QStringList journal; // what the main window was asked, in order

    void SetUp() override
    {
        for (int i = 0; i < 12; ++i)
            photo(300, 200);
        bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        memo = std::make_unique<MemoListes>(*bibliotheque);
        auto photos = bibliotheque->photos();
        // The four characters of "IMG_" are skipped and the text up to the first dot is compared
        // as a number, so IMG_10 comes after IMG_9 and not just after IMG_1.
        std::sort(photos.begin(), photos.end(), [](const auto& a, const auto& b) {
            return a->fileName().mid(4).section(QLatin1Char('.'), 0, 0).toInt()
                < b->fileName().mid(4).section(QLatin1Char('.'), 0, 0).toInt();
        });
        for (const auto& p : photos) {
            liste.photos.append(p);
            liste.ids.append(p->identifier());
        }
        modele = std::make_unique<ModeleDeLaGrille>(*memo);
        modele->afficher(liste);
        grille = std::make_unique<GrilleInteractive>(*modele, horloge);
        // Without a new order, the callback reports false and leaves the list alone. Otherwise it
        // shows the new order before it returns true, so the grid already has the moved photos in
        // place when it gets the answer.
        grille->onDeplacer = [this](const QList<QUuid>& ids, const QUuid& cible, bool apres) {
            const auto ordre = ordreApresDeplacement(liste.ids, ids, cible, apres);
            if (!ordre)
                return false;
            montrer(*ordre);
            return true;
        };
        QObject::connect(grille.get(), &GrilleInteractive::onRenameOne, [this](const auto& p, const QString& texte) {
            // The number written is the photo's index in the list, counted from zero, not the
            // number in its file name: IMG_2 is "renommer 1".
            journal << u"renommer %1 %2"_qs.arg(indexDe(p), 0).arg(texte);
        });
        QObject::connect(grille.get(), &PhotoGridView::selectionChangee, [this](const QSet<QUuid>& s) {
            journal << u"selection %1"_qs.arg(s.size());
            // The reported selection is handed back to the grid, as its owner would do. Setting it
            // must not report it again: one click is expected to leave a single "selection" entry
            // in the journal.
            grille->setSelection(s);
        });
        grille->resize(900, 600);
        disposer(*grille);
        grille->show();
        // The rename field is expected to hold the keyboard focus, which a widget has only in the
        // active window.
        QApplication::setActiveWindow(grille.get());
        QCoreApplication::processEvents();
        // The settings the cells read on their first paint may have set another language.
        definirLangueCourante(LangueInterface::francais);
    }

    // Objects go in the reverse of the order they were built in, as each one uses the one before
    // it. The start of a drag is static and would outlive the fixture, so it is cleared to keep
    // the next test from inheriting it.
    void TearDown() override
    {
        grille.reset();
        modele.reset();
        memo.reset();
        bibliotheque.reset();
        DepartDuGlisser::noterLeDepart(std::nullopt);
    }

    // Compares pointers, so it finds the very object in the list, and gives -1 for a photo that is
    // no longer shown.
    int indexDe(const std::shared_ptr<Photo>& p) const
    {
        for (int i = 0; i < liste.photos.size(); ++i)
            if (liste.photos[i] == p)
                return i;
        return -1;
    }
    // The index is a place in the current display and is not checked against its end. After a
    // reorder or a removal, the same index can name another photo.
    std::shared_ptr<Photo> p(int i) const { return grille->photos()[i]; }
    QUuid id(int i) const { return p(i)->identifier(); }
    // Builds the new list out of the current one, so each identifier must be in it: an unknown one
    // would give index -1. Photos left out are forgotten, and a later call cannot bring them back.
    void montrer(const QList<QUuid>& ordre)
    {
        ListeAffichee nouvelle;
        for (const auto& i : ordre) {
            const int k = static_cast<int>(liste.ids.indexOf(i));
            nouvelle.photos.append(liste.photos[k]);
            nouvelle.ids.append(i);
        }
        // Replaced only after the loop, which still reads the old photos by their old places.
        liste = nouvelle;
        modele->afficher(liste);
    }
    // The photos' numbers in display order (IMG_n.jpg gives n).
    QList<int> ordre() const
    {
        QList<int> n;
        for (const auto& q : grille->photos())
            n.append(q->fileName().mid(4).section(QLatin1Char('.'), 0, 0).toInt());
        return n;
    }
    // A photo's cell in the viewport.
    QRectF cadre(int i)
    {
        // The photo is asked to be shown first, then looked for among the tracked cells. Their
        // rectangles are in the scrolled content, hence the shift: a cell at 500 with the view
        // starting at 300 is at 200 in the viewport. An empty rectangle means that no cell was
        // found.
        grille->suivi().montrer(id(i));
        for (const auto& c : grille->suivi().cadres())
            if (c.photo == id(i))
                return c.rectangle.translated(0, -grille->zone().haut());
        return {};
    }
    // The bottom margin of 60 against 5 at the top raises the point by 27.5 pixels above the
    // middle of the cell, keeping it away from the cell's lower part: in a cell 200 wide and 260
    // high it is (100, 102.5).
    QPointF centre(int i) { return cadre(i).adjusted(5, 5, -5, -60).center(); }
    void souris(QEvent::Type type, QPointF point, Qt::MouseButton bouton = Qt::LeftButton)
    {
        // Qt gives the buttons still held after the event, so a release carries none, while a
        // press or a move carries the button. A move without it would not count as a drag.
        const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton);
        QMouseEvent e(type, point, grille->viewport()->mapToGlobal(point), bouton, boutons, {});
        QApplication::sendEvent(grille->viewport(), &e);
    }
};

// Inline rename

TEST_F(UneGrilleInteractive, TheRenameFieldHoldsTheNameWithoutItsLastExtension)
{
    // Only what follows the last dot is removed, so "archive.tar.gz" keeps its ".tar". Each turn
    // starts a rename while the previous one is still open, and the field must then show the new
    // name.
    const struct {
        QString fichier;
        QString attendu;
    } cas[] = {
        {u"/photos/IMG_1234.CR2"_qs, u"IMG_1234"_qs},
        {u"/photos/archive.tar.gz"_qs, u"archive.tar"_qs},
    };
    for (const auto& c : cas) {
        p(2)->setFilePath(c.fichier);
        grille->commencerRenommage(p(2));
        ASSERT_NE(grille->champDeRenommage(), nullptr);
        EXPECT_EQ(grille->champDeRenommage()->text(), c.attendu);
        EXPECT_EQ(grille->renameText(), c.attendu);
        EXPECT_EQ(grille->renamingID(), id(2));
        EXPECT_TRUE(grille->champDeRenommage()->hasFocus());
    }
}

TEST_F(UneGrilleInteractive, ReturnCommitsOnceAndEscapeCallsNothing)
{
    grille->commencerRenommage(p(1));
    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, {});
    QApplication::sendEvent(grille->champDeRenommage(), &echap);
    EXPECT_FALSE(grille->renommageEnCours());
    EXPECT_EQ(grille->champDeRenommage(), nullptr);
    EXPECT_TRUE(journal.isEmpty());

    grille->commencerRenommage(p(1));
    grille->champDeRenommage()->setText(u"Nouveau"_qs);
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, {});
    QApplication::sendEvent(grille->champDeRenommage(), &entree);
    // Pending events are run before the journal is read, so a second commit caused by the field
    // closing or losing the focus would show as an extra entry.
    QCoreApplication::processEvents();
    EXPECT_EQ(journal, QStringList{u"renommer 1 Nouveau"_qs});
    EXPECT_FALSE(grille->renommageEnCours());
}

TEST_F(UneGrilleInteractive, AClickOnAnotherPhotoCommitsThenSelects)
{
    grille->commencerRenommage(p(1));
    grille->champDeRenommage()->setText(u"Nom"_qs);
    souris(QEvent::MouseButtonPress, centre(4));
    souris(QEvent::MouseButtonRelease, centre(4));
    // The order matters as much as the content: the typed name is committed on its own photo
    // before the click selects another one.
    EXPECT_EQ(journal, (QStringList{u"renommer 1 Nom"_qs, u"selection 1"_qs}));
    EXPECT_EQ(grille->selection(), QSet<QUuid>{id(4)});
}

TEST_F(UneGrilleInteractive, APhotoHiddenBeforeTheCommitIsDropped)
{
    // The photo leaves the display while its field is open. Committing must then close the rename
    // without sending it, rather than apply the text to the photo that took index 3.
    grille->commencerRenommage(p(3));
    QList<QUuid> sans = liste.ids;
    sans.removeAt(3);
    montrer(sans);
    grille->validerRenommage();
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_FALSE(grille->renommageEnCours());
}

TEST_F(UneGrilleInteractive, OnlyAFocusLostInsideTheWindowCommits)
{
    const struct {
        Qt::FocusReason raison;
        bool valide;
    } cas[] = {
        {Qt::ActiveWindowFocusReason, false}, // another window activated
        {Qt::PopupFocusReason, false},        // a menu over the field
        {Qt::MouseFocusReason, true},
        {Qt::TabFocusReason, true},
    };
    for (const auto& c : cas) {
        // A case that commits leaves an entry, which would make the next case look committed too.
        journal.clear();
        grille->commencerRenommage(p(0));
        // The event is sent by hand and the focus does not really move, so the field can only go
        // by the reason given.
        QFocusEvent perte(QEvent::FocusOut, c.raison);
        QApplication::sendEvent(grille->champDeRenommage(), &perte);
        EXPECT_EQ(!journal.isEmpty(), c.valide) << c.raison;
        EXPECT_EQ(grille->renommageEnCours(), !c.valide) << c.raison;
        // Ends the rename in the cases where it had to stay open, so that the next turn starts
        // with none.
        grille->annulerRenommage();
    }
}

TEST_F(UneGrilleInteractive, TheFieldFollowsItsCellWhenTheGridScrollsAndStartsFromTheSender)
{
    // Large thumbnails make the twelve photos taller than the window, which gives the scroll bar
    // room for the 40 pixels used below.
    grille->setThumbnailSize(320);
    const QRectF c = cadre(2);
    Q_EMIT NotificationsPictavo::centre().pictavoRenommerUne(id(2));
    ASSERT_EQ(grille->renamingID(), id(2));
    const QRect avant = grille->champDeRenommage()->geometry();
    EXPECT_TRUE(c.contains(avant.center()));
    grille->zone().verticalScrollBar()->setValue(grille->zone().verticalScrollBar()->value() + 40);
    // Scrolling down by 40 moves the content up by as much, so the field must lose 40 in height on
    // the screen and nothing sideways.
    EXPECT_EQ(grille->champDeRenommage()->geometry(), avant.translated(0, -40));
    // An identifier not shown starts nothing.
    grille->annulerRenommage();
    Q_EMIT NotificationsPictavo::centre().pictavoRenommerUne(QUuid::createUuid());
    EXPECT_FALSE(grille->renommageEnCours());
}

TEST_F(UneGrilleInteractive, RenameFieldSnapshots)
{
    grille->setThumbnailSize(200);
    grille->commencerRenommage(p(0));
    enregistrerInstantanes(*grille, u"GrilleInteractive-renommage"_qs);
    EXPECT_TRUE(grille->champDeRenommage()->isVisible());
}

// Context menu

// One line per item: title, "-" when disabled, "✓" when ticked; submenus indented.
QStringList decrire(const QMenu& menu, const QString& retrait = {})
{
    QStringList lignes;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            lignes << retrait + u"---"_qs;
            continue;
        }
        lignes << retrait + a->text() + (a->isEnabled() ? u""_qs : u" -"_qs) + (a->isChecked() ? u" ✓"_qs : u""_qs);
        // The entries under "Ouvrir avec" are left out, so the expected lists hold only its title.
        // Other submenus are described with two more spaces of indent at each level.
        if (a->menu() && a->text() != u"Ouvrir avec"_qs)
            lignes << decrire(*a->menu(), retrait + u"  "_qs);
    }
    return lignes;
}

TEST_F(UneGrilleInteractive, TheContextMenuActsOnThePhotoOrItsSelection)
{
    grille->setEtiquettes({u"Rouge"_qs, u"Bleu"_qs});
    p(0)->setEtiquettes({u"Rouge"_qs, u"Bleu"_qs});
    p(1)->setEtiquettes({u"Rouge"_qs});
    p(2)->setEtiquettes({u"Rouge"_qs});
    const QString tags = u"Associer à un tag"_qs;
    // A click outside the selection concerns only the photo clicked, and one inside concerns the
    // whole selection. In the second case "Rouge" is ticked because all three carry it, and "Bleu"
    // is not because only photo 0 does. In the third, the missing file disables showing, opening
    // and renaming, but not the last two items.
    const struct {
        QSet<int> selection;
        int clic;
        QSet<int> manquants;
        QStringList attendu;
    } cas[] = {
        {{0, 1}, 5, {},
            {u"Afficher dans le gestionnaire de fichiers"_qs, u"Ouvrir avec"_qs, u"Ajouter à la sélection"_qs, tags,
                u"  Rouge"_qs, u"  Bleu"_qs, u"  ---"_qs, u"  Nouveau tag…"_qs, u"---"_qs, u"Renommer"_qs, u"---"_qs,
                u"Effacer les métadonnées…"_qs, u"Retirer de la bibliothèque"_qs}},
        {{0, 1, 2}, 1, {},
            {u"Afficher dans le gestionnaire de fichiers"_qs, u"Ouvrir avec"_qs, u"Retirer de la sélection"_qs, tags,
                u"  Rouge ✓"_qs, u"  Bleu"_qs, u"  ---"_qs, u"  Nouveau tag…"_qs, u"---"_qs,
                u"Renommer ces 3 photos…"_qs, u"---"_qs, u"Effacer les métadonnées de ces 3 photos…"_qs,
                u"Retirer ces 3 photos de la bibliothèque"_qs}},
        {{0}, 0, {0},
            {u"Afficher dans le gestionnaire de fichiers -"_qs, u"Ouvrir avec -"_qs, u"Retirer de la sélection"_qs,
                tags, u"  Rouge ✓"_qs, u"  Bleu ✓"_qs, u"  ---"_qs, u"  Nouveau tag…"_qs, u"---"_qs, u"Renommer -"_qs,
                u"---"_qs, u"Effacer les métadonnées…"_qs, u"Retirer de la bibliothèque"_qs}},
    };
    for (const auto& c : cas) {
        QSet<QUuid> s;
        for (int i : c.selection)
            s.insert(id(i));
        grille->setSelection(s);
        // The flag is written both ways on the first three photos, so a case never keeps a file
        // marked missing by an earlier one.
        for (int i = 0; i < 3; ++i)
            p(i)->setFileIsMissing(c.manquants.contains(i));
        std::unique_ptr<QMenu> menu(grille->menuContextuel(id(c.clic)));
        ASSERT_TRUE(menu);
        EXPECT_EQ(decrire(*menu), c.attendu) << c.clic;
    }
    // An identifier that is not shown gives no menu at all, so callers must expect null.
    EXPECT_EQ(grille->menuContextuel(QUuid::createUuid()), nullptr);
}

TEST_F(UneGrilleInteractive, TheMenuItemsCallTheMainWindowWithTheTargets)
{
    grille->setEtiquettes({u"Rouge"_qs, u"Bleu"_qs});
    for (int i : {0, 1, 2})
        p(i)->setEtiquettes({u"Rouge"_qs});
    p(0)->setEtiquettes({u"Rouge"_qs, u"Bleu"_qs});
    // A set keeps no order, so the identifiers sent by the menu must be put back in display order,
    // 0, 1, 2, as checked below.
    grille->setSelection({id(2), id(0), id(1)});
    QSignalSpy effacer(&NotificationsPictavo::centre(), &NotificationsPictavo::pictavoEffacerMetadonnees);
    QSignalSpy etiqueter(grille.get(), &GrilleInteractive::onEtiqueter);
    QSignalSpy plusieurs(grille.get(), &GrilleInteractive::onRenameMany);
    std::unique_ptr<QMenu> menu(grille->menuContextuel(id(1)));
    // Looks at the top level first, then one level down in the submenus, so a title present in
    // both gives the upper one. A missing title gives null, on which the triggers below would
    // crash.
    auto item = [&](const QString& titre) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == titre)
                return a;
        for (QAction* a : menu->actions())
            if (a->menu())
                for (QAction* b : a->menu()->actions())
                    if (b->text() == titre)
                        return b;
        return nullptr;
    };
    item(u"Effacer les métadonnées de ces 3 photos…"_qs)->trigger();
    ASSERT_EQ(effacer.size(), 1);
    EXPECT_EQ(effacer[0][0].value<QList<QUuid>>(), (QList<QUuid>{id(0), id(1), id(2)}));
    item(u"Rouge"_qs)->trigger(); // carried by all three: taken off
    item(u"Bleu"_qs)->trigger();  // carried by one: put on all
    ASSERT_EQ(etiqueter.size(), 2);
    // The signal carries the photos, the tag name, then true to put the tag on or false to take it
    // off.
    EXPECT_EQ(etiqueter[0][1].toString(), u"Rouge"_qs);
    EXPECT_FALSE(etiqueter[0][2].toBool());
    EXPECT_EQ(etiqueter[1][2].toBool(), true);
    EXPECT_EQ(etiqueter[1][0].value<QList<std::shared_ptr<Photo>>>().size(), 3);
    item(u"Renommer ces 3 photos…"_qs)->trigger();
    EXPECT_EQ(plusieurs.size(), 1);
    item(u"Retirer de la sélection"_qs)->trigger();
    EXPECT_FALSE(grille->selection().contains(id(1)));
}

TEST_F(UneGrilleInteractive, OnlyAMouseRequestOnAThumbnailOpensTheMenu)
{
    int montres = 0;
    // Replacing this function keeps a real popup from opening, which would wait for the user; the
    // test counts the calls instead.
    grille->menuDesVignettes().montrer = [&](QMenu&, const QPoint&) { ++montres; };
    grille->setSelection({id(1)});
    // A right press on a thumbnail never reaches the grid's clicks; the request shows the menu.
    const QPointF surLaPhoto = centre(4);
    souris(QEvent::MouseButtonPress, surLaPhoto, Qt::RightButton);
    EXPECT_EQ(grille->selection(), QSet<QUuid>{id(1)});
    QContextMenuEvent souris1(
        QContextMenuEvent::Mouse, surLaPhoto.toPoint(), grille->viewport()->mapToGlobal(surLaPhoto.toPoint()));
    EXPECT_TRUE(QApplication::sendEvent(grille->viewport(), &souris1));
    EXPECT_EQ(montres, 1);
    // The keyboard, the background and the rename field pass through.
    QContextMenuEvent clavier(
        QContextMenuEvent::Keyboard, surLaPhoto.toPoint(), grille->viewport()->mapToGlobal(surLaPhoto.toPoint()));
    QApplication::sendEvent(grille->viewport(), &clavier);
    // Two pixels inside the lower right corner of the viewport, a place where no cell is expected.
    const QPoint fond(grille->viewport()->width() - 2, grille->viewport()->height() - 2);
    EXPECT_TRUE(grille->menuDesVignettes().traiter(fond, fond));
    grille->commencerRenommage(p(4));
    const QPoint champ = grille->champDeRenommage()->geometry().center();
    // A request over the field shows no thumbnail menu although a cell lies under it, and the
    // rename goes on.
    EXPECT_TRUE(grille->menuDesVignettes().traiter(champ, champ));
    EXPECT_EQ(montres, 1);
    EXPECT_TRUE(grille->renommageEnCours());
}

TEST_F(UneGrilleInteractive, ARightClickFromTheWindowSystemShowsTheMenuOfThePhotoUnderIt)
{
    QStringList montres;
    // Item 2 is the one that adds to or removes from the selection, so its wording tells whether
    // the menu was made for a selected photo.
    grille->menuDesVignettes().montrer
        = [&](QMenu& menu, const QPoint&) { montres << menu.actions().value(2)->text(); };
    grille->setSelection({id(1)});
    // The press as the window system delivers it, which then asks for the context menu.
    const auto clic = [&](const QPointF& point) {
        // The click is sent to the window and not to the viewport, so the point is converted to
        // the window's coordinates.
        const QPoint dansLaFenetre = grille->viewport()->mapTo(grille.get(), point.toPoint());
        QTest::mouseClick(grille->windowHandle(), Qt::RightButton, {}, dansLaFenetre);
    };
    clic(centre(4));
    EXPECT_EQ(montres, QStringList{u"Ajouter à la sélection"_qs});
    EXPECT_EQ(grille->selection(), QSet<QUuid>{id(1)}) << "the menu changes no selection";
    clic(centre(1));
    EXPECT_EQ(montres, (QStringList{u"Ajouter à la sélection"_qs, u"Retirer de la sélection"_qs}));
    clic(QPointF(grille->viewport()->width() - 2, grille->viewport()->height() - 2));
    EXPECT_EQ(montres.size(), 2) << "the background shows no menu";
}

TEST_F(UneGrilleInteractive, MenuSnapshots)
{
    grille->setEtiquettes({u"Rouge"_qs, u"Bleu"_qs});
    std::unique_ptr<QMenu> menu(grille->menuContextuel(id(0)));
    // The menu is never shown here, so it has to be given its natural size before it is captured.
    menu->adjustSize();
    enregistrerInstantanes(*menu, u"GrilleInteractive-menu"_qs);
    EXPECT_GT(menu->width(), 150);
}

// Drag out

TEST_F(UneGrilleInteractive, APileOfFiveCardsOffsetUpAndRight)
{
    QList<QPointF> decalages;
    for (int i = 0; i < 7; ++i)
        decalages << DepartDuGlisser::decalage(i);
    // Each card moves 5 pixels right and 5 up from the one before, and the offset stops growing at
    // the fifth card: indices 4, 5 and 6 all give (20, -20).
    EXPECT_EQ(decalages, (QList<QPointF>{{0, 0}, {5, -5}, {10, -10}, {15, -15}, {20, -20}, {20, -20}, {20, -20}}));
    QList<std::optional<QImage>> images;
    const QColor couleurs[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::black};
    for (const QColor& c : couleurs) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(c);
        images << image;
    }
    const QImage pile = DepartDuGlisser::pile(images, 40).toImage();
    // A side is the card's 40 pixels plus the largest offset of 20.
    EXPECT_EQ(pile.size(), QSize(60, 60));
    // Each of the first five shows at its own corner, the first on top; the sixth and seventh
    // add nothing.
    EXPECT_EQ(pile.pixelColor(20, 40), QColor(Qt::red));
    // Card i has its upper left corner at (5i, 20 - 5i), and the point read is 37 right and 3 down
    // from it. For card 1 that is (42, 18), beyond the right and upper edges of card 0 and still
    // above card 2, which lies beneath.
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(pile.pixelColor(5 * i + 37, 20 - 5 * i + 3), couleurs[i]) << i;
}

TEST_F(UneGrilleInteractive, SevenSelectedPhotosLeaveAsFilesBeyondFourPoints)
{
    QSet<QUuid> s;
    for (int i : {6, 0, 2, 1, 3, 5, 4})
        s.insert(id(i));
    grille->setSelection(s);
    QList<QUrl> urls;
    QString texte;
    Qt::DropActions actions;
    std::optional<Horloge::Instant> pendant;
    QSignalSpy fin(&FinDuGlisser::centre(), &FinDuGlisser::pictavoFinDuGlisser);
    // Stands in for running the drag, which would block until a drop. The contents are copied out
    // here, while the drag object is known to exist.
    grille->departDuGlisser().executer = [&](QDrag& d, Qt::DropActions offertes) {
        urls = d.mimeData()->urls();
        texte = d.mimeData()->text();
        actions = offertes;
        // The start time must be readable while the drag runs, since a drop on the grid relies on
        // it, and be cleared once it is over, as checked after the release.
        pendant = DepartDuGlisser::glisserDepuis();
        EXPECT_FALSE(d.pixmap().isNull());
        return Qt::CopyAction;
    };
    const QPointF depart = centre(3);
    souris(QEvent::MouseButtonPress, depart);
    // A move of exactly 4 pixels starts nothing and one of 4.1 does: the distance has to be
    // greater than the threshold, not equal to it.
    souris(QEvent::MouseMove, depart + QPointF(4, 0));
    EXPECT_TRUE(urls.isEmpty());
    // Ends of drag already reported are counted first, so only one that comes from this drag can
    // satisfy the check below.
    const int fins = static_cast<int>(fin.size());
    souris(QEvent::MouseMove, depart + QPointF(4.1, 0));
    souris(QEvent::MouseButtonRelease, depart + QPointF(4.1, 0));
    ASSERT_EQ(urls.size(), 7);
    QList<QUuid> ids;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(urls[i], QUrl::fromLocalFile(p(i)->filePath()));
        ids << id(i);
    }
    EXPECT_EQ(texte, encoderPhotosGlissees(ids));
    EXPECT_EQ(actions, Qt::DropActions(Qt::CopyAction));
    EXPECT_TRUE(pendant.has_value());
    EXPECT_FALSE(DepartDuGlisser::glisserDepuis().has_value());
    EXPECT_GT(fin.size(), fins);
    // A dragged file changed afterwards is reported once.
    QFile fichier(p(5)->filePath());
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    // The time is set a minute ahead, so it differs from the one the file had at the drag even
    // where the file system keeps coarse times.
    ASSERT_TRUE(fichier.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    fichier.close();
    EXPECT_EQ(OuvrirAvec::fichiersModifies(), QStringList{p(5)->filePath()});
    EXPECT_TRUE(OuvrirAvec::fichiersModifies().isEmpty());
}

// Drop to reorder

TEST_F(UneGrilleInteractive, ADropMovesThePhotosBeforeOrAfterTheTarget)
{
    montrer(liste.ids.mid(0, 4)); // 1, 2, 3, 4
    // The pointer's share of the width chooses the side, after the target only beyond one half.
    // Photos dragged together land in display order whatever their order in the drag: {3, 0}
    // dropped before index 2 takes out 4 and 1, then puts 1, 4 before 3, which gives 2, 1, 4, 3.
    const struct {
        QList<int> glisses; // indices in 1, 2, 3, 4
        int cible;
        double x; // share of the cell's width
        QList<int> attendu;
    } cas[] = {
        {{1}, 3, 0.75, {1, 3, 4, 2}}, {{1}, 0, 0.25, {2, 1, 3, 4}}, {{3, 0}, 2, 0.25, {2, 1, 4, 3}},
        {{1}, 2, 0.25, {1, 2, 3, 4}}, // already there
        {{1}, 1, 0.75, {1, 2, 3, 4}}, // onto itself
        {{1}, 3, 0.5, {1, 3, 2, 4}},  // the middle is before
    };
    const QList<QUuid> depart = liste.ids;
    for (const auto& c : cas) {
        montrer(depart);
        QList<QUuid> glisses;
        for (int i : c.glisses)
            glisses << depart[i];
        QMimeData donnees;
        donnees.setText(encoderPhotosGlissees(glisses));
        // A drop is accepted only when a recent drag from the grid is on record, so the start is
        // noted anew at each turn.
        DepartDuGlisser::noterLeDepart(horloge.maintenant());
        const QRectF r = cadre(c.cible);
        const QPointF point(r.left() + r.width() * c.x, r.center().y());
        QDragEnterEvent entree(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(grille->viewport(), &entree);
        EXPECT_TRUE(entree.isAccepted());
        QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(grille->viewport(), &depot);
        EXPECT_TRUE(depot.isAccepted());
        QCoreApplication::processEvents();
        EXPECT_EQ(ordre(), c.attendu) << c.cible << " " << c.x;
        // A drop that changes nothing is still accepted, but marks no photo as landed.
        const bool bouge = ordre() != QList<int>{1, 2, 3, 4};
        QSet<QUuid> atterries(glisses.begin(), glisses.end());
        EXPECT_EQ(grille->atterries(), bouge ? atterries : QSet<QUuid>{});
        // The fourth case expects no landed photo just after the third left two, so the clock
        // moves on between turns.
        horloge.avancer(2s);
    }
}

TEST_F(UneGrilleInteractive, ForeignOrStaleDragsAreRefused)
{
    const QList<QUuid> depart = liste.ids;
    const QString photos = encoderPhotosGlissees({id(1)});
    const struct {
        // The last two cases have a fresh start time, so their text alone must get them refused;
        // the first two have valid text and fail on the time.
        QString texte;
        std::optional<Horloge::Duree> age;
    } cas[] = {
        {photos, std::nullopt},                        // not from the grid
        {photos, 60s},                                 // a minute old
        {u"pictavo-photos:pas-un-identifiant"_qs, 0s}, // names no photo
        {u"IMG_1.jpg"_qs, 0s},                         // foreign text
    };
    for (const auto& c : cas) {
        DepartDuGlisser::noterLeDepart(std::nullopt);
        if (c.age)
            DepartDuGlisser::noterLeDepart(horloge.maintenant() - *c.age);
        QMimeData donnees;
        donnees.setText(c.texte);
        const QPointF point = cadre(3).center();
        QDragEnterEvent entree(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(grille->viewport(), &entree);
        EXPECT_FALSE(entree.isAccepted()) << c.texte.toStdString();
        // The drop is sent although the entry was refused, so it has to make the same checks for
        // itself and leave the order as it was.
        QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(grille->viewport(), &depot);
        EXPECT_FALSE(depot.isAccepted()) << c.texte.toStdString();
        EXPECT_EQ(liste.ids, depart);
    }
}

TEST_F(UneGrilleInteractive, TheDropBarStandsOnTheHoveredSide)
{
    QMimeData donnees;
    donnees.setText(encoderPhotosGlissees({id(0)}));
    DepartDuGlisser::noterLeDepart(horloge.maintenant());
    const QRectF r = cadre(2);
    for (const bool apres : {true, false}) {
        const QPointF point(apres ? r.right() - 5 : r.left() + 5, r.center().y());
        // A move event built with the type of an entry: it is handled as the drag coming into the
        // viewport, and the target must be known from that first event.
        QDragMoveEvent survol(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, {}, QEvent::DragEnter);
        QApplication::sendEvent(grille->viewport(), &survol);
        ASSERT_EQ(grille->cibleDuDepot(), (PointDeDepot{id(2), apres}));
        const auto barre = grille->barreDuDepot();
        ASSERT_TRUE(barre);
        // The bar stands about 5 pixels outside the cell's edge, on the side where the photo would
        // land, with 1.5 pixels allowed for rounding.
        EXPECT_NEAR(barre->center().x(), apres ? r.right() + 5 : r.left() - 5, 1.5);
    }
    // Leaving the viewport must forget the target, or the bar would stay drawn with no drag over
    // the grid.
    QDragLeaveEvent sortie;
    QApplication::sendEvent(grille->viewport(), &sortie);
    EXPECT_FALSE(grille->cibleDuDepot());
}

} // namespace
