// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/RangeeDeTuiles.h"
#include "Views/Kit/Base/Apparence.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Sheets/Travaux/EtatDuTravail.h"
#include "Views/Sheets/Travaux/TuileDeStat.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

// Lays out a run's counters as a row of tiles, created with placeholder values and rewritten by
// each setEtat. The tile of the remaining photos exists only when avecRestantes is true; otherwise
// restantes_ stays null, which setEtat tests and callers of restantes() must expect.
RangeeDeTuiles::RangeeDeTuiles(bool avecRestantes, QWidget* parent)
    : QWidget(parent), reussies_(new TuileDeStat(u"0"_s, Teinte::accent, traduire(u"Réussies"_s), this)),
      enEchec_(new TuileDeStat(u"0"_s, Teinte::secondaire, traduire(u"En échec"_s), this)),
      depense_(new TuileDeStat({}, Teinte::secondaire, traduire(u"Dépensé"_s), this))
{
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(20);
    rangee->addWidget(reussies_, 0, Qt::AlignVCenter);
    rangee->addWidget(enEchec_, 0, Qt::AlignVCenter);
    if (avecRestantes) {
        restantes_ = new TuileDeStat(u"0"_s, Teinte::secondaire, traduire(u"Restantes"_s), this);
        rangee->addWidget(restantes_, 0, Qt::AlignVCenter);
    }
    rangee->addWidget(depense_, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the tiles stay packed together at the start of the row.
    rangee->addStretch(1);
    // Standing alone (outside a sheet), the view gives its children their tints again itself.
    suivreLApparence(this, [this] { reteindre(this); });
}

void RangeeDeTuiles::setEtat(const EtatDuTravail& etat)
{
    reussies_->setValeur(QString::number(etat.completed), Teinte::accent);
    // The tint is chosen again at each call: a count going from 3 back to 0 turns the tile from
    // orange to secondary.
    enEchec_->setValeur(QString::number(etat.failed), etat.failed == 0 ? Teinte::secondaire : Teinte::orange);
    if (restantes_ != nullptr)
        restantes_->setValeur(QString::number(etat.remaining), Teinte::secondaire);
    depense_->setValeur(formaterSelonLeNombre(etat.creditsUsed, u"%d crédit"_s, u"%d crédits"_s), Teinte::secondaire);
}
