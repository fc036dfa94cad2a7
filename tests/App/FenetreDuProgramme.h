// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

enum class MetadataLanguage : std::uint8_t;
class CarteDEtape;
class FenetreDeLApplication;
class FenetrePrincipale;
class ModelContainer;
class ModelContext;
class Photo;
class PictavoApp;
class QAbstractButton;
class QAction;
class QDialog;
class QLineEdit;
class QMenu;
class QWidget;

// The main window as the program makes it, for the tests that use it as its user does: the
// program's own start (PictavoApp::demarrer) over data, cache and state folders of the test's own
// (the library's store, the Trash and the thumbnails land there), and the window made by the
// program's own factory (fenetreDuProgramme), shown and active, its photo list come and the
// start's migrations done. The
// user is a returning one: no welcome comes over the window.
//
//     struct UnUsage : FenetreDuProgramme {};
//     TEST_F(UnUsage, ...) {
//         demarrer();
//         auto photo = ajouterPhoto(u"IMG_1.jpg"_s);
//         choisir(fenetre().menus().edition(), u"Retirer de la bibliothèque"_s);
//         cliquer(u"Retirer"_s);
//         touche(QKeySequence::Undo);
//         EXPECT_TRUE(enBase(photo->identifier()));
//     }
//
// Keys and clicks go through QTest to the widget that has the focus (or the one given), so they
// take the way of real ones: shortcuts, the focus's own handling, the window's filters.
struct FenetreDuProgramme : ::testing::Test {
    FenetreDuProgramme();
    ~FenetreDuProgramme() override;
    void SetUp() override;
    void TearDown() override;

    // Starts the program in the interface language `langue` and waits until its window is active.
    void demarrer(LangueInterface langue = LangueInterface::francais);
    // The start alone, as the program makes it before its loop turns: the window made and shown,
    // its photo list on its way.
    void lancer(LangueInterface langue = LangueInterface::francais);
    // The program gone: its window destroyed, then, once the loop has turned (or at once), the
    // program itself.
    enum class Tour : std::uint8_t { entreLesDeux, aucun };
    void laisserAller(Tour tour = Tour::entreLesDeux);

    [[nodiscard]] PictavoApp& app() const { return *app_; }
    [[nodiscard]] FenetreDeLApplication& fenetre() const;
    [[nodiscard]] FenetrePrincipale& contenu() const;
    // The program's main context, where the window's records live.
    [[nodiscard]] ModelContext& contexte() const;

    // A real JPEG image `nom` in the test's photo folder, added to the program's library as an
    // import would (saved), with its title. The window shows it once the loop has turned.
    std::shared_ptr<Photo> ajouterPhoto(const QString& nom, const QString& titre = {});
    [[nodiscard]] QString chemin(const QString& nom) const;
    // The photo as the store file holds it now, read through a context of its own; none when the
    // library no longer holds it.
    [[nodiscard]] std::shared_ptr<Photo> enBase(const QUuid& photo);
    // The photo as the window's records hold it; none when absent.
    [[nodiscard]] std::shared_ptr<Photo> dansLaFenetre(const QUuid& photo) const;
    // The paths the Trash of the test's data folder lists (from its ".trashinfo" records), sorted.
    [[nodiscard]] QStringList dansLaCorbeille() const;

    // The selection of the grid as the user makes it: a click in the cell of the first photo, then
    // Ctrl+click in the cells of the others; the inspector follows.
    void selectionner(const QList<QUuid>& photos);
    // The photo's cell in the grid's viewport, the grid scrolled to it; none when the grid does not
    // show it within a long bound.
    std::optional<QRectF> caseDeLaPhoto(const QUuid& photo);
    // A click in the photo's cell in the grid, with the modifiers held; a right click comes as the
    // window system delivers it.
    void cliquerSurLaPhoto(const QUuid& photo, Qt::KeyboardModifiers modificateurs = Qt::NoModifier,
        Qt::MouseButton bouton = Qt::LeftButton);
    // A right click at `point` of `vue`, as the window system delivers it: the press, then the
    // request of a context menu.
    static void clicDroit(QWidget* vue, const QPoint& point);

    // The menu that pops up over the window, once it is shown.
    static QMenu* menuSurgi();
    // Clicks the item `texte` of a popped-up menu; for a submenu's item, returns the submenu once
    // it is open.
    static QMenu* cliquerDansLeMenu(QMenu* menu, const QString& texte);
    // A right click on the photo, then `faire` on the menu that pops up; the menu runs a loop of its
    // own, `faire` runs from it, and what `faire` leaves open is closed after it.
    void dansLeMenuDeLaPhoto(const QUuid& photo, const std::function<void(QMenu*)>& faire);
    // A right click on the photo, then the items `chemin` of its menu and submenus, chosen with the
    // mouse.
    void choisirDansLeMenuDeLaPhoto(const QUuid& photo, const QStringList& chemin);
    // Calls `faire` from the loop of a window that runs one of its own (a panel, a menu), once
    // `pret` holds there.
    static void depuisSaBoucle(std::function<bool()> pret, std::function<void()> faire);

    // The local stand-in of the service, once per test program, as the program's service, with the
    // program's account signed in to an account of its own with `credits`; the account signed out
    // and the service's address put back after the test.
    void connecteAuStandIn(qint64 credits);
    static void TearDownTestSuite();

    // The start of a user who never opened the program: the welcome comes over the window, and once
    // it is closed the tutorial starts. Returns once the welcome is on screen.
    void demarrerPourLaPremiereFois();
    // That start, then « Commencer » in the welcome: the tutorial's first card once it shows.
    CarteDEtape* commencerLeTutoriel();

    // The first key of the platform's binding, pressed on the open pop-up, else on the focus widget
    // of the active window.
    void touche(QKeySequence::StandardKey touche);
    void touche(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier);
    // Text typed into the focus widget of the active window.
    void taper(const QString& texte);
    // A click in the middle of a widget.
    void cliquer(QWidget* widget);
    // Opens `menu` of the window's menu bar with the mouse and chooses its item whose text (the
    // shortcut left out) is `item`; fails the test when there is none or it is greyed.
    void choisir(QMenu* menu, const QString& item);
    // A menu's or a button's text as it reads: its shortcut and the mark of its access key left out.
    [[nodiscard]] static QString sansRaccourci(const QString& texte);
    // The item of `menu` whose text is `item`, the shortcut left out; none otherwise.
    [[nodiscard]] static QAction* item(QMenu* menu, const QString& item);
    // Clicks the button `texte` of the dialog that is active (a sheet, a confirmation), once it
    // is shown.
    void cliquer(const QString& texte);
    // The dialog that is active over the window, once one is; fails the test after a long bound.
    QDialog* dialogue();

    // In the batch inspector of the `nombre` photos selected, once it shows, opens the rights group
    // and clicks "oui" of its first choice (the model release), as a user applies it to the batch.
    void accorderAuLotLaPremiereAutorisation(qsizetype nombre);

    // Once a menu or a dialog over the window has closed, the window is active again, as the
    // window manager makes it.
    void revenirALaFenetre();

    // The line edit that has the focus in the active window, once one has it (a dialog gives it
    // to its field as it opens); fails the test after a long bound.
    QLineEdit* ligneFocalisee();
    // `ouvrir` opens the file panel (a key, a menu's item); the folder `dossier` is then typed into
    // its name field and "Ouvrir" clicked. The panel runs a loop of its own: what the user does in
    // it is done from that loop. Returns once the panel has closed.
    void donnerLeDossierAuPanneau(const QString& dossier, const std::function<void()>& ouvrir);

    // Turns the event loop until `fini` holds, with a long bound as a safety net only.
    static bool attendre(const std::function<bool()>& fini);
    // A few turns of the loop: the change feeds deliver, queued calls run.
    static void tourner();

private:
    // Until the photo list has come and the start's migrations are done.
    void attendreLaListe();

    QTemporaryDir racine;
    QTemporaryDir photos;
    QList<std::pair<QByteArray, std::optional<QByteArray>>> variablesAvant;
    std::optional<LangueInterface> langueAvant;
    // The settings live as long as the process; a test may change them as the program does (the
    // welcome sets the metadata language when it closes): put back for the next test.
    std::optional<MetadataLanguage> langueDesMetadonneesAvant;
    // The user's tags live as long as the process too: those a test made go after it.
    QStringList etiquettesAvant;
    PictavoApp* app_ = nullptr;
    std::unique_ptr<ModelContext> lecteur;
    std::optional<QString> adresseAvant;
    QByteArray jpeg;
};
