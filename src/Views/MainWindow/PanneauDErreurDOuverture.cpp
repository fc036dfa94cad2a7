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

PanneauDErreurDOuverture::PanneauDErreurDOuverture(EchecDOuverture erreur, QWidget* parent)
    : QWidget(parent), erreur(std::move(erreur))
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
    QString titre;
    QString detail;
    switch (erreur.cause) {
    case EchecDOuverture::Cause::lectureSeule:
        titre = u"Votre bibliothèque est en lecture seule"_s;
        detail
            = u"Pictavo n'y écrit rien et travaille sur une bibliothèque vide : rien de ce que vous ferez maintenant "
              u"ne sera conservé à la fermeture. Rendez le disque ou le dossier de la bibliothèque inscriptible, "
              u"puis relancez Pictavo. (%@)"_s;
        break;
    case EchecDOuverture::Cause::lienSansCible:
        titre = u"Votre bibliothèque est introuvable"_s;
        detail = u"Pictavo travaille sur une bibliothèque vide : rien de ce que vous ferez maintenant ne sera conservé "
                 u"à la fermeture. Rebranchez le disque de la bibliothèque ou refaites son lien, puis relancez "
                 u"Pictavo. (%@)"_s;
        break;
    case EchecDOuverture::Cause::disquePlein:
        titre = u"Le disque de votre bibliothèque est plein"_s;
        detail = u"Pictavo travaille sur une bibliothèque vide : rien de ce que vous ferez maintenant ne sera conservé "
                 u"à la fermeture. (%@)"_s;
        break;
    case EchecDOuverture::Cause::illisible:
        titre = u"Votre bibliothèque n'a pas pu être ouverte"_s;
        detail = u"Rien de ce que vous ferez maintenant ne sera conservé à la fermeture. Fermez l'application sans "
                 u"travailler et contactez l'assistance. (%@)"_s;
        break;
    }
    titre_->setText(traduire(titre));
    detail_->setText(formaterTraduit(detail, {erreur.texte}));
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
