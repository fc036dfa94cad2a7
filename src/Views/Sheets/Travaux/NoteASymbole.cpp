// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/NoteASymbole.h"

#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QHBoxLayout>
#include <QLabel>

// Sets a symbol beside a wrapping text in one shared tint. The tint is kept on the label alone:
// the symbol's colour function reads it back from there, so the two cannot differ. The setters act
// only on a real change.
NoteASymbole::NoteASymbole(
    const QString& symbole, StyleDeTexte style, Teinte teinte, QWidget* parent, std::optional<QFont::Weight> poids)
    : QWidget(parent), symbole_(new VueDeSymbole(symbole, police(style, poids),
                           [this](const QWidget*) { return couleurDeTeinte(teinteDe(libelle_), window()); })),
      libelle_(nouveauLibelle({}, style, poids))
{
    libelle_->setWordWrap(true);
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(6);
    // Aligned to the top so the symbol stays by the first line when the text wraps.
    rangee->addWidget(symbole_, 0, Qt::AlignTop);
    rangee->addWidget(libelle_, 1);
    libelle_->setParent(this);
    teinter(libelle_, teinte);
}

void NoteASymbole::setTexte(const QString& texte)
{
    if (libelle_->text() != texte)
        libelle_->setText(texte);
}

void NoteASymbole::setSymbole(const QString& symbole)
{
    if (symbole_->nom() != symbole)
        symbole_->setNom(symbole);
}

void NoteASymbole::setTeinte(Teinte teinte)
{
    if (teinteDe(libelle_) != teinte) {
        teinter(libelle_, teinte);
        // The symbol holds no tint of its own, so it must be asked to repaint.
        symbole_->update();
    }
}

QString NoteASymbole::texte() const
{
    return libelle_->text();
}
