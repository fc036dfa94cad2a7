// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/FabriqueDeLaFenetre.h"
#include "App/LigneDeCommande.h"
#include "App/PictavoApp.h"
#include "App/TranchesDuLancement.h"
#include "Views/Kit/Base/Symboles.h"
#include "platform/Memoire/Allocateur.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char** argv)
{
    Allocateur::regler();
    // The main window, made once the library is open. Without a display (no X11 or Wayland
    // display, or Qt's offscreen platform, as in the tests) the program runs without it and says
    // how many photos the library holds.
    const bool affichage = (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        && qgetenv("QT_QPA_PLATFORM") != "offscreen" && qgetenv("QT_QPA_PLATFORM") != "minimal";
    PictavoApp::FabriqueDeFenetre fenetrePrincipale;
    if (affichage)
        fenetrePrincipale = fenetreDuProgramme;

    std::unique_ptr<QCoreApplication> app = fenetrePrincipale ? std::make_unique<QApplication>(argc, argv)
                                                              : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pictavo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.pictavo.Pictavo"));
    // The options come first: asking for the usage, or giving one the program does not know,
    // touches no library, settings or running copy.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const LigneDeCommande ligne = LigneDeCommande::lire(arguments);
    if (ligne.suite == LigneDeCommande::Suite::aide) {
        QTextStream(stdout) << LigneDeCommande::usage();
        return 0;
    }
    if (ligne.suite == LigneDeCommande::Suite::erreur) {
        QTextStream(stderr) << ligne.erreur();
        return LigneDeCommande::statutDErreur;
    }
    TranchesDuLancement::guetterSiDemande(*app);
    // The window's symbols are parsed on a worker while the library opens.
    if (fenetrePrincipale)
        Symboles::preparer();
    const int statut = PictavoApp::lancer(arguments, fenetrePrincipale);
    PictavoApp::laisserLaBibliothequeALaFinDuProcessus();
    return statut;
}
