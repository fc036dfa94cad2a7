// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/FermetureDeBarre.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Apparence.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/StylesDeTexte.h"
#include "Views/Kit/Symboles.h"
#include "Views/Kit/VueDeSymbole.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

FermetureDeBarre::FermetureDeBarre(QWidget* contenu, std::function<void()> masquer, Horloge& horloge, QWidget* parent)
    : QWidget(parent), masquer(std::move(masquer)), horloge(horloge), fermeture(new QToolButton)
{
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    rangee->addWidget(contenu, 1);
    rangee->addWidget(fermeture, 0, Qt::AlignVCenter);

    const QString libelle = traduire(u"Masquer ce bandeau"_s);
    fermeture->setAutoRaise(true);
    fermeture->setToolTip(libelle);
    fermeture->setAccessibleName(libelle);
    fermeture->setVisible(false);
    connect(fermeture, &QToolButton::clicked, this, [this] {
        if (this->masquer)
            this->masquer();
    });
    suivreLApparence(this, [this] {
        const int cote = coteDeSymbole(police(StyleDeTexte::body));
        fermeture->setIconSize(QSize(cote, cote));
        fermeture->setIcon(Symboles::teinte(u"xmark"_s, cote, Palette::texteSecondaire(palette()), devicePixelRatio()));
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
