// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/PictavoApp.h"
#include "Views/Connexion/FenetreApple.h"

#include <QApplication>
#include <QGuiApplication>

#include <memory>

int main(int argc, char** argv)
{
    // The main window, once it exists, is made here (PictavoApp::FabriqueDeFenetre). Until then
    // the program runs without a display and says how many photos the library holds.
    const PictavoApp::FabriqueDeFenetre fenetrePrincipale = {};

    FenetreApple::preparer(); // before the application object
    std::unique_ptr<QCoreApplication> app = fenetrePrincipale ? std::make_unique<QApplication>(argc, argv)
                                                              : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pictavo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.pictavo.Pictavo"));
    const int statut = PictavoApp::lancer(QCoreApplication::arguments().mid(1), fenetrePrincipale);
    PictavoApp::laisserLaBibliothequeALaFinDuProcessus();
    return statut;
}
