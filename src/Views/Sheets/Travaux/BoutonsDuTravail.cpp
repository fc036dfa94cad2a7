// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/BoutonsDuTravail.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Sheets/Travaux/FeuilleDeTravail.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Builds the three buttons of the bar and switches them between a running and an idle state; the
// struct holds plain pointers, so its copies act on the same buttons.
BoutonsDuTravail BoutonsDuTravail::construire(QHBoxLayout* barre, const QString& arret)
{
    // The values follow the order of the fields: arreter, fermer, lancer.
    const BoutonsDuTravail boutons{
        FeuilleDeTravail::bouton(arret), FeuilleDeTravail::bouton(traduire(u"Fermer"_s)), FeuilleDeTravail::bouton({})};
    barre->addWidget(boutons.arreter);
    barre->addStretch(1);
    barre->addWidget(boutons.fermer);
    barre->addWidget(boutons.lancer);
    return boutons;
}

void BoutonsDuTravail::montrer(bool enCours, bool avecReglage) const
{
    arreter->setVisible(enCours);
    fermer->setText(enCours ? traduire(u"Masquer"_s) : traduire(u"Fermer"_s));
    lancer->setVisible(avecReglage);
}
