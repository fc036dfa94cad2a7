// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/FabriqueDeLaFenetre.h"

#include "App/DemoDuTutoriel.h"
#include "App/FichiersAOuvrir.h"
#include "App/MarquesDuLancement.h"
#include "App/PictavoApp.h"
#include "Library/Photos/Bibliotheque.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/Barre/TutorielDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Tutoriel/ContenuDesApercus.h"
#include "platform/Store/ModelContainer.h"

QWidget* fenetreDuProgramme(PictavoApp& app)
{
    // The window's widgets and style use the icon theme from here on.
    Symboles::attendreLeTheme();
    QWidget* fenetre = nouvelleFenetrePrincipale(app.bibliotheque(), app.container()->mainContext(), app.settings(),
        app.account(), app.misesAJour(), erreurDOuvertureDeLaBibliotheque(), emplacementOuvertDeLaBibliotheque());
    if (auto* contenu = fenetre->findChild<FenetrePrincipale*>()) {
        // The files the desktop hands over, now and whenever more arrive, once the photo list has
        // come; the demo photos.
        auto& travaux = contenu->travaux();
        auto prendre = [&travaux, &bibliotheque = app.bibliotheque()] {
            if (bibliotheque.estLue())
                travaux.importer(FichiersAOuvrir::shared().prendre());
        };
        QObject::connect(&FichiersAOuvrir::shared(), &FichiersAOuvrir::urlsChangees, contenu, prendre);
        QObject::connect(&app.bibliotheque(), &Bibliotheque::lue, contenu, prendre);
        prendre();
        travaux.tutoriel().setPhotosDeDemo([] { return DemoDuTutoriel::shared().photosDeDemo(); });
        contenu->etat().memo().setPhotosDeDemo([] { return DemoDuTutoriel::shared().photosDeDemo(); });
        // The moments of the start that a launcher may ask for: the first frame, the first photos
        // shown, the whole list shown.
        const PhotoGridView& grille = contenu->panneauDeLaGrille().grille();
        MarquesDuLancement::suivre(
            *fenetre, *grille.viewport(), [&grille] { return !grille.photos().isEmpty(); },
            [&grille, &bibliotheque = app.bibliotheque(), &memo = contenu->etat().memo()] {
                return bibliotheque.estLue() && !memo.visiblesDesPremieres()
                    && (!grille.photos().isEmpty() || bibliotheque.photos().isEmpty());
            });
    }
    if (auto* principale = qobject_cast<FenetreDeLApplication*>(fenetre))
        principale->setDemoDuTutoriel([] {
            auto& demo = DemoDuTutoriel::shared();
            return DemoDesApercus{demo.photosDeDemo(), demo.conteneur()};
        });
    return fenetre;
}
