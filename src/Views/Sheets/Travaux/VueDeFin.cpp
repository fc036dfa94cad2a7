// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/VueDeFin.h"
#include "Views/Kit/Base/Apparence.h"

#include "Views/Sheets/Travaux/EtatDuTravail.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "Views/Sheets/Travaux/RangeeDeTuiles.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Shows how a job ended with one note over a row of tiles, both built once and rewritten by
// setEtat from each state it is given. The constructor gives the note the symbol and tint of
// success but no text; `termine` is kept for setEtat to put there.
VueDeFin::VueDeFin(QString termine, bool avecRestantes, QWidget* parent)
    : QWidget(parent), termine(std::move(termine)),
      message_(new NoteASymbole(u"checkmark.circle.fill"_s, StyleDeTexte::callout, Teinte::accent, this)),
      tuiles_(new RangeeDeTuiles(avecRestantes, this))
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(14);
    colonne->addWidget(message_);
    colonne->addWidget(tuiles_);
    // Standing alone (outside a sheet), the view gives its children their tints again itself.
    suivreLApparence(this, [this] { reteindre(this); });
}

void VueDeFin::setEtat(const EtatDuTravail& etat)
{
    // Each branch sets symbol, tint, text and font because the same note is reused: a success
    // after a failure has to undo the red and the regular weight, and the reverse.
    if (etat.fatalMessage) {
        message_->setSymbole(u"xmark.octagon.fill"_s);
        message_->setTeinte(Teinte::rouge);
        message_->setTexte(*etat.fatalMessage);
        message_->libelle()->setFont(police(StyleDeTexte::callout));
    } else {
        message_->setSymbole(u"checkmark.circle.fill"_s);
        message_->setTeinte(Teinte::accent);
        message_->setTexte(termine);
        message_->libelle()->setFont(police(StyleDeTexte::callout, QFont::DemiBold));
    }
    tuiles_->setEtat(etat);
}
