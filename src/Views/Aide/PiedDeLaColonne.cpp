// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/PiedDeLaColonne.h"

#include "Views/Aide/BoutonAide.h"
#include "Views/Aide/LiensLegaux.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/MainWindow/RootView.h"

#include <QLayout>
#include <QPointer>

// Creates the help button and the legal links, puts them in the column's two places and connects
// them to the root view's state. Adding them to the layouts hands them to Qt's parent widgets, so
// the returned pointers own nothing.
PiedDeLaColonne garnirLePiedDeLaColonne(ColonneDeGauche& colonne, RootView& etat)
{
    // The button's callbacks may outlive the view; QPointer becomes null when it is destroyed.
    QPointer<RootView> vue(&etat);
    auto* aide = new BoutonAide(
        [vue] {
            if (vue)
                vue->setEtapeTutoriel(EtapeTutoriel::colonne);
        },
        [vue] {
            if (vue)
                vue->setShowAide(true);
        });
    colonne.placeDeLAide()->layout()->addWidget(aide);
    auto* liens = new LiensLegaux;
    colonne.placeDesLiens()->layout()->addWidget(liens);
    QObject::connect(liens, &LiensLegaux::pageDemandee, &etat, [&etat](PageLegale page) { etat.setPageLegale(page); });
    return {aide, liens};
}
