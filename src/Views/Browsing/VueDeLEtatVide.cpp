// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/VueDeLEtatVide.h"

#include "Views/Browsing/EtatVide.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

// Stacks a symbol, a title and a detail line in a widget that lets the mouse through. The caller
// fills it with afficher, which keeps the symbol's name and has teinter draw it. That name is kept
// because a change of palette calls teinter again, without a new state.
VueDeLEtatVide::VueDeLEtatVide(QWidget* parent)
    : QWidget(parent), symbole(new QLabel(this)), titre_(new QLabel(this)), detail_(new QLabel(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* pile = new QVBoxLayout(this);
    pile->setSpacing(8);
    pile->addWidget(symbole, 0, Qt::AlignHCenter);
    pile->addWidget(titre_, 0, Qt::AlignHCenter);
    pile->addWidget(detail_, 0, Qt::AlignHCenter);
    titre_->setFont(police(StyleDeTexte::title2, QFont::Bold));
    detail_->setFont(police(StyleDeTexte::body));
    detail_->setWordWrap(true);
    detail_->setAlignment(Qt::AlignHCenter);
    titre_->setAlignment(Qt::AlignHCenter);
}

void VueDeLEtatVide::afficher(const EtatVide& etat)
{
    nomDuSymbole = etat.symbole;
    titre_->setText(etat.titre);
    detail_->setText(etat.detail);
    // Comes after the name is set, since teinter draws from it, and before adjustSize, which
    // measures the new contents.
    teinter();
    adjustSize();
}

QString VueDeLEtatVide::titre() const
{
    return titre_->text();
}

QString VueDeLEtatVide::detail() const
{
    return detail_->text();
}

void VueDeLEtatVide::teinter()
{
    const QColor secondaire = Palette::texteSecondaire(palette());
    // The colour is part of the pixmap, so a new palette needs a new drawing.
    symbole->setPixmap(Symboles::teinte(nomDuSymbole, 44, secondaire, devicePixelRatioF()));
    QPalette p = detail_->palette();
    p.setColor(QPalette::WindowText, secondaire);
    detail_->setPalette(p);
}

void VueDeLEtatVide::changeEvent(QEvent* evenement)
{
    QWidget::changeEvent(evenement);
    // teinter sets the palette of the detail label, not of this widget, so it does not bring
    // control back here.
    if (evenement->type() == QEvent::PaletteChange)
        teinter();
}
