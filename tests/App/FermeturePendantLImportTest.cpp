// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the program's main window, or quitting, while photos are being imported: the import's
// sheet hangs from the window, a close or a quit is refused with the reason, and the user may stop
// the import to close.
#include "FenetreDuProgramme.h"

#include "App/FichiersAOuvrir.h"
#include "App/PictavoApp.h"
#include "Files/Import/ImportService.h"
#include "support/ImagesDeTest.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Presentation/PresentateurDeLaFenetre.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Sheets/Travaux/ImportEnCours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

struct UnImportEnCours : FenetreDuProgramme {
    static constexpr int nombreDePhotos = 1500;
    QTemporaryDir dossier;
    ImportService& import() const { return contenu().etat().importService(); }

    void TearDown() override
    {
        liberer();
        FenetreDuProgramme::TearDown();
    }
    // The import goes on to its end: it is asked to stop.
    void liberer()
    {
        if (PictavoApp::enCours() == nullptr || PictavoApp::enCours()->fenetre() == nullptr)
            return;
        import().setArretDemande(true);
        attendre([this] { return !import().isImporting(); });
    }

    // The files handed over by the system are imported; the import's sheet shows.
    ImportEnCours* importerLeDossier()
    {
        // Enough photos for the import to last while the user acts.
        const QByteArray jpeg = ImagesDeTest::image(u"jpg"_s);
        for (int i = 0; i < nombreDePhotos; ++i) {
            QFile photo(dossier.filePath(u"IMG_%1.jpg"_s.arg(i)));
            EXPECT_TRUE(photo.open(QIODevice::WriteOnly));
            photo.write(jpeg);
        }
        FichiersAOuvrir::shared().ajouter({QUrl::fromLocalFile(dossier.path())});
        ImportEnCours* feuille = nullptr;
        EXPECT_TRUE(attendre([&] {
            feuille = qobject_cast<ImportEnCours*>(contenu().presentateur().dialogue());
            return import().isImporting() && feuille != nullptr && feuille->isVisible();
        })) << "the import's sheet did not show";
        return feuille;
    }
    // The window system's close of the main window, as from its title bar.
    void fermerLaFenetre()
    {
        QCloseEvent fermeture;
        QCoreApplication::sendEvent(fenetre().windowHandle(), &fermeture);
        tourner();
    }
    // The explanation of the refusal, once it shows.
    QMessageBox* explication()
    {
        QMessageBox* boite = nullptr;
        attendre([&] {
            boite = fenetre().explicationDuRefus();
            return boite != nullptr && boite->isVisible();
        });
        return boite;
    }
};

// The close that the window manager sends when the user clicks the close button of `fenetre`'s
// title bar: a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind, from a client of its own of the
// X server. Whether it could be sent.
bool fermerCommeLeGestionnaireDeFenetres(const QWidget& fenetre)
{
    xcb_connection_t* connexion = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connexion) != 0) {
        xcb_disconnect(connexion);
        return false;
    }
    const auto atome = [connexion](const char* nom) -> xcb_atom_t {
        xcb_intern_atom_reply_t* reponse = xcb_intern_atom_reply(
            connexion, xcb_intern_atom(connexion, 0, static_cast<std::uint16_t>(std::strlen(nom)), nom), nullptr);
        const xcb_atom_t valeur = reponse != nullptr ? reponse->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reponse);
        return valeur;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(fenetre.winId());
    message.type = atome("WM_PROTOCOLS");
    message.data.data32[0] = atome("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    const bool envoye = message.type != XCB_ATOM_NONE && message.data.data32[0] != XCB_ATOM_NONE
        && xcb_request_check(connexion,
               xcb_send_event_checked(connexion, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message)))
            == nullptr;
    xcb_disconnect(connexion);
    return envoye;
}

} // namespace

// The sheet is no window of its own: no frame or title bar, centred at the top of the window's
// content.
TEST_F(UnImportEnCours, showsItsProgressAsASheetHangingFromTheWindow)
{
    demarrer();
    ImportEnCours* feuille = importerLeDossier();
    ASSERT_NE(feuille, nullptr);
    EXPECT_TRUE(feuille->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QPoint haut = fenetre().centralWidget()->mapToGlobal(QPoint(0, 0));
    const QRect cadre = feuille->frameGeometry();
    EXPECT_EQ(cadre.top(), haut.y());
    EXPECT_NEAR(cadre.center().x(), fenetre().mapToGlobal(fenetre().rect().center()).x(), 2);

    // It follows the window.
    fenetre().move(fenetre().pos() + QPoint(40, 30));
    tourner();
    EXPECT_EQ(feuille->frameGeometry().top(), fenetre().centralWidget()->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_NEAR(feuille->frameGeometry().center().x(), fenetre().mapToGlobal(fenetre().rect().center()).x(), 2);
}

// The window's close during the import is refused with the reason; "Continuer l'import"
// leaves the import running, "Arrêter l'import et quitter" stops it and then closes the window.
TEST_F(UnImportEnCours, refusesToCloseSayingWhyAndClosesOnceTheImportIsStopped)
{
    demarrer();
    ImportEnCours* feuille = importerLeDossier();
    ASSERT_NE(feuille, nullptr);

    fermerLaFenetre();
    QMessageBox* boite = explication();
    ASSERT_NE(boite, nullptr) << "the close was refused without a word";
    EXPECT_EQ(boite->text(), u"Un import est en cours"_s);
    EXPECT_TRUE(boite->informativeText().contains(u"ne se ferme pas pendant un import"_s));
    EXPECT_TRUE(fenetre().isVisible());
    cliquer(u"Continuer l'import"_s);
    EXPECT_TRUE(attendre([&] { return fenetre().explicationDuRefus() == nullptr; }));
    EXPECT_TRUE(import().isImporting());
    EXPECT_TRUE(feuille->isVisible());

    // Once more: the user now stops the import to close.
    fermerLaFenetre();
    ASSERT_NE(explication(), nullptr);
    cliquer(u"Arrêter l'import et quitter"_s);
    EXPECT_TRUE(import().arretDemande() || !import().isImporting());
    EXPECT_TRUE(attendre([&] { return !import().isImporting(); }));
    EXPECT_LT(import().importedCount(), nombreDePhotos) << "the import went on to its end";
    EXPECT_TRUE(attendre([&] { return !fenetre().isVisible(); })) << "the window did not close after the import";
}

// Ctrl+Q during the import, from the sheet or from the window it blocks (a click on the window
// gives the keyboard back to the window): the quit is refused with the reason, never dropped.
TEST_F(UnImportEnCours, refusesCtrlQSayingWhyFromTheSheetAndFromTheWindowItBlocks)
{
    demarrer();
    ImportEnCours* feuille = importerLeDossier();
    ASSERT_NE(feuille, nullptr);
    for (QWidget* cible : {static_cast<QWidget*>(feuille), static_cast<QWidget*>(&fenetre())}) {
        SCOPED_TRACE(cible == feuille ? "from the sheet" : "from the window");
        cible->activateWindow();
        ASSERT_TRUE(attendre([cible] { return cible->isActiveWindow(); }));
        QTest::keyClick(cible, Qt::Key_Q, Qt::ControlModifier);
        QMessageBox* boite = explication();
        ASSERT_NE(boite, nullptr) << "Ctrl+Q did nothing and said nothing";
        EXPECT_TRUE(boite->informativeText().contains(u"ne se ferme pas pendant un import"_s));
        cliquer(u"Continuer l'import"_s);
        ASSERT_TRUE(attendre([&] { return fenetre().explicationDuRefus() == nullptr; }));
        EXPECT_TRUE(import().isImporting());
        EXPECT_TRUE(fenetre().isVisible());
    }
}

// Under a real X server (the suite's run under Xvfb): the close button of the title bar of the window
// that the import's sheet blocks, as the window manager sends it, is refused with the reason rather
// than dropped unseen, and the import goes on.
TEST_F(UnImportEnCours, refusesTheWindowManagersCloseOfTheBlockedWindowSayingWhy)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        GTEST_SKIP() << "needs an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb";
    demarrer();
    ImportEnCours* feuille = importerLeDossier();
    ASSERT_NE(feuille, nullptr);

    ASSERT_TRUE(fermerCommeLeGestionnaireDeFenetres(fenetre())) << "the X server took no message";
    QMessageBox* boite = explication();
    ASSERT_NE(boite, nullptr) << "the window manager's close was dropped without a word";
    EXPECT_EQ(boite->text(), u"Un import est en cours"_s);
    EXPECT_TRUE(fenetre().isVisible());
    cliquer(u"Continuer l'import"_s);
    EXPECT_TRUE(attendre([&] { return fenetre().explicationDuRefus() == nullptr; }));
    EXPECT_TRUE(import().isImporting());
    EXPECT_TRUE(fenetre().isVisible());
}
