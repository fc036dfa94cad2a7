// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/BoiteDuRapport.h"

#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Sheets/Export/RapportDEcriture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Shows a write report as a symbol, a wrapped text and a column of detail labels that montrer
// rebuilds at each call. The erreur flag set there decides teinte(), which the symbol's colour
// callback and paintEvent both read, so icon and fill keep the same hue.
BoiteDuRapport::BoiteDuRapport(QWidget* parent)
    : QWidget(parent),
      symbole_(new VueDeSymbole(u"checkmark.circle.fill"_s, police(StyleDeTexte::callout),
          [this](const QWidget* w) {
              return Palette::lisibleSur(teinte(), w->palette().color(QPalette::Window), Palette::contrasteDesSymboles);
          })),
      texte_(nouveauLibelle({}, StyleDeTexte::callout)), colonne(new QVBoxLayout)
{
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(11, 11, 11, 11);
    rangee->setSpacing(8);
    rangee->addWidget(symbole_, 0, Qt::AlignTop);
    colonne->setSpacing(4);
    texte_->setWordWrap(true);
    colonne->addWidget(texte_);
    rangee->addLayout(colonne, 1);
    // The detail labels are given an explicit colour when made, so it has to be worked out again
    // from the new palette.
    suivreLApparence(this, [this] {
        for (QLabel* detail : std::as_const(details_))
            colorerLeTexte(detail, Palette::texteSecondaire(palette()));
    });
}

QColor BoiteDuRapport::teinte() const
{
    return erreur ? Palette::couleur(CouleurSysteme::orange) : Palette::couleur(CouleurDePalette::accent, this);
}

void BoiteDuRapport::montrer(const RapportDEcriture& rapport)
{
    // Set first, because teinte() and the choice of symbol depend on it.
    erreur = rapport.avecErreurs;
    symbole_->setNom(erreur ? u"exclamationmark.triangle.fill"_s : u"checkmark.circle.fill"_s);
    texte_->setText(rapport.texte());
    // Deleting a label also takes it out of the layout, but its pointer stays in the list until
    // the clear.
    qDeleteAll(details_);
    details_.clear();
    for (const QString& detail : rapport.details) {
        QLabel* ligne = nouveauLibelle(u"• "_s + detail, StyleDeTexte::caption);
        ligne->setWordWrap(true);
        colorerLeTexte(ligne, Palette::texteSecondaire(palette()));
        colonne->addWidget(ligne);
        details_.append(ligne);
    }
    // The fill is painted by this widget itself and follows erreur, so it needs its own repaint.
    update();
}

void BoiteDuRapport::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(Palette::avecAlpha(teinte(), 0.1f));
    peintre.drawRoundedRect(QRectF(rect()), 9, 9);
}
