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

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The headline and the detail (French keys; the detail's %@ takes the failure's text) of a cause.
std::pair<QString, QString> textesDuPanneau(EchecDOuverture::Cause cause)
{
    // `illisible` leaves the switch for the return below it, so a damaged library and a cause
    // without a case of its own get the same text.
    switch (cause) {
    case EchecDOuverture::Cause::lectureSeule:
        return {u"Votre bibliothèque est en lecture seule"_s,
            u"Pictavo n'y écrit rien et travaille sur une bibliothèque vide : rien de ce que vous ferez maintenant ne "
            u"sera conservé à la fermeture. Rendez le disque ou le dossier de la bibliothèque inscriptible, puis "
            u"relancez Pictavo. (%@)"_s};
    case EchecDOuverture::Cause::lienSansCible:
        return {u"Votre bibliothèque est introuvable"_s,
            u"Pictavo travaille sur une bibliothèque vide : rien de ce que vous ferez maintenant ne sera conservé à la "
            u"fermeture. Rebranchez le disque de la bibliothèque ou refaites son lien, puis relancez Pictavo. (%@)"_s};
    case EchecDOuverture::Cause::disquePlein:
        return {u"Le disque de votre bibliothèque est plein"_s,
            u"Pictavo travaille sur une bibliothèque vide : rien de ce que vous ferez maintenant ne sera conservé à la "
            u"fermeture. (%@)"_s};
    case EchecDOuverture::Cause::illisible: break;
    }
    return {u"Votre bibliothèque n'a pas pu être ouverte"_s,
        u"Rien de ce que vous ferez maintenant ne sera conservé à la fermeture. Fermez l'application sans travailler "
        u"et contactez l'assistance. (%@)"_s};
}

} // namespace

// Builds the labels empty and lets traduireLesTextes fill them at the end, so the first display
// and a change of language share one path. In the body `erreur` names the parameter, already moved
// from: only the methods, which see the member, may read the failure.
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
    // QLabel draws its text with the WindowText role. The palette is copied, changed and set back,
    // because palette() gives a constant reference; without the white, the text would keep the
    // theme's colour on the red.
    for (QLabel* texte : {titre_, detail_}) {
        QPalette p = texte->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        texte->setPalette(p);
        textes->addWidget(texte);
    }
    rangee->addLayout(textes, 1);
    // With Minimum the height of the size hint is a floor, so a short window cannot squeeze the
    // strip below it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    traduireLesTextes();
}

// The French texts are the translation keys, looked up again at each call; the failure's own text
// takes the place of %@ in the detail and is not passed through traduire here.
void PanneauDErreurDOuverture::traduireLesTextes()
{
    const auto [titre, detail] = textesDuPanneau(erreur.cause);
    titre_->setText(traduire(titre));
    detail_->setText(formaterTraduit(detail, {erreur.texte}));
}

void PanneauDErreurDOuverture::paintEvent(QPaintEvent*)
{
    // The widget paints its own background; the labels and the symbol, being children, are drawn
    // over it.
    QPainter peintre(this);
    peintre.fillRect(rect(), Palette::couleur(CouleurSysteme::rouge));
}

void PanneauDErreurDOuverture::changeEvent(QEvent* evenement)
{
    // Texts set by setText do not follow the language by themselves, so they are set again here
    // before the base class handles the event.
    if (evenement->type() == QEvent::LanguageChange)
        traduireLesTextes();
    QWidget::changeEvent(evenement);
}
