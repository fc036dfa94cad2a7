// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/FermetureDeBarre.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

FermetureDeBarre::FermetureDeBarre(QWidget* contenu, std::function<void()> masquer, Horloge& horloge, QWidget* parent)
    : QWidget(parent), masquer(std::move(masquer)), horloge(horloge), fermeture(new CroixDeFermeture)
{
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    rangee->addWidget(contenu, 1);
    rangee->addWidget(fermeture, 0, Qt::AlignVCenter);

    const QString libelle = traduire(u"Masquer ce bandeau"_s);
    // The symbol at the default size: the body's.
    fermeture->setFont(police(StyleDeTexte::body));
    fermeture->setToolTip(libelle);
    fermeture->setAccessibleName(libelle);
    fermeture->setVisible(false);
    connect(fermeture, &QAbstractButton::clicked, this, [this] {
        if (this->masquer)
            this->masquer();
    });
}

void FermetureDeBarre::setEnCours(bool enCours)
{
    fermeture->setVisible(!enCours);
    changer({enCours, etat_.survolee});
}

void FermetureDeBarre::enterEvent(QEnterEvent* evenement)
{
    QWidget::enterEvent(evenement);
    changer({etat_.enCours, true});
}

void FermetureDeBarre::leaveEvent(QEvent* evenement)
{
    QWidget::leaveEvent(evenement);
    changer({etat_.enCours, false});
}

void FermetureDeBarre::changer(Etat nouvel)
{
    if (commence && nouvel == etat_)
        return;
    commence = true;
    etat_ = nouvel;
    alarme.desarmer();
    if (!etat_.enCours && !etat_.survolee)
        alarme = horloge.programmer(delai, [this] {
            if (masquer)
                masquer();
        });
}
