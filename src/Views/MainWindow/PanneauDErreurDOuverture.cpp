// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/PanneauDErreurDOuverture.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

PanneauDErreurDOuverture::PanneauDErreurDOuverture(const QString& erreur, QWidget* parent)
    : QWidget(parent), erreur(erreur)
{
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(12, 12, 12, 12);
    rangee->setSpacing(10);
    auto* symbole = new VueDeSymbole(u"exclamationmark.octagon.fill"_s, police(StyleDeTexte::callout),
        [](const QWidget*) { return QColor(Qt::white); });
    rangee->addWidget(symbole, 0, Qt::AlignTop);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    titre_ = new QLabel;
    titre_->setFont(police(StyleDeTexte::callout, QFont::DemiBold));
    detail_ = new QLabel;
    detail_->setFont(police(StyleDeTexte::caption));
    detail_->setWordWrap(true);
    for (QLabel* texte : {titre_, detail_}) {
        QPalette p = texte->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        texte->setPalette(p);
        textes->addWidget(texte);
    }
    rangee->addLayout(textes, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    traduireLesTextes();
}

void PanneauDErreurDOuverture::traduireLesTextes()
{
    titre_->setText(traduire(u"Votre bibliothèque n'a pas pu être ouverte"_s));
    detail_->setText(formaterTraduit(u"Rien de ce que vous ferez maintenant ne sera conservé à la fermeture. Fermez "
                                     u"l'application sans travailler et contactez l'assistance. (%@)"_s,
        {erreur}));
}

void PanneauDErreurDOuverture::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.fillRect(rect(), Palette::couleur(CouleurSysteme::rouge));
}

void PanneauDErreurDOuverture::changeEvent(QEvent* evenement)
{
    if (evenement->type() == QEvent::LanguageChange)
        traduireLesTextes();
    QWidget::changeEvent(evenement);
}
