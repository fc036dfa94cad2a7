// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/DemoDuTutoriel.h"
#include "App/FichiersAOuvrir.h"
#include "App/PictavoApp.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Connexion/FenetreApple.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/Barre/TutorielDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Tutoriel/ContenuDesApercus.h"
#include "platform/Store/ModelContainer.h"

#include <QApplication>
#include <QGuiApplication>

#include <memory>

int main(int argc, char** argv)
{
    // The main window, made once the library is open. Without a display (no X11 or Wayland
    // display, or Qt's offscreen platform, as in the tests) the program runs without it and says
    // how many photos the library holds.
    const bool affichage = (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        && qgetenv("QT_QPA_PLATFORM") != "offscreen" && qgetenv("QT_QPA_PLATFORM") != "minimal";
    PictavoApp::FabriqueDeFenetre fenetrePrincipale;
    if (affichage) {
        fenetrePrincipale = [](PictavoApp& app) -> QWidget* {
            QWidget* fenetre = nouvelleFenetrePrincipale(app.bibliotheque(), app.container()->mainContext(),
                app.settings(), app.account(), app.misesAJour(), erreurDOuvertureDeLaBibliotheque(),
                emplacementOuvertDeLaBibliotheque());
            if (auto* contenu = fenetre->findChild<FenetrePrincipale*>()) {
                // The files the desktop hands over, now and whenever more arrive; the demo photos.
                auto& travaux = contenu->travaux();
                auto prendre = [&travaux] { travaux.importer(FichiersAOuvrir::shared().prendre()); };
                QObject::connect(&FichiersAOuvrir::shared(), &FichiersAOuvrir::urlsChangees, contenu, prendre);
                prendre();
                travaux.tutoriel().setPhotosDeDemo([] { return DemoDuTutoriel::shared().photosDeDemo(); });
                contenu->etat().memo().setPhotosDeDemo([] { return DemoDuTutoriel::shared().photosDeDemo(); });
            }
            if (auto* principale = qobject_cast<FenetreDeLApplication*>(fenetre))
                principale->setDemoDuTutoriel([] {
                    auto& demo = DemoDuTutoriel::shared();
                    return DemoDesApercus{demo.photosDeDemo(), demo.conteneur()};
                });
            return fenetre;
        };
    }

    FenetreApple::preparer(); // before the application object
    std::unique_ptr<QCoreApplication> app = fenetrePrincipale ? std::make_unique<QApplication>(argc, argv)
                                                              : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pictavo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.pictavo.Pictavo"));
    const int statut = PictavoApp::lancer(QCoreApplication::arguments().mid(1), fenetrePrincipale);
    PictavoApp::laisserLaBibliothequeALaFinDuProcessus();
    return statut;
}
