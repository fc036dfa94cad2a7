// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ChampDeRenommage.h"

#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Champs/StyleDeChamp.h"

#include <QFocusEvent>
#include <QKeyEvent>

ChampDeRenommage::ChampDeRenommage(QWidget* parent) : QLineEdit(parent)
{
    setFont(police(StyleDeTexte::caption));
    setPlaceholderText(QString());
    StyleDeChamp::appliquer(this, 4);
    connect(this, &QLineEdit::returnPressed, this, &ChampDeRenommage::valide);
}

void ChampDeRenommage::focusOutEvent(QFocusEvent* evenement)
{
    QLineEdit::focusOutEvent(evenement);
    const auto raison = evenement->reason();
    if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason)
        Q_EMIT valide();
}

void ChampDeRenommage::keyPressEvent(QKeyEvent* evenement)
{
    if (evenement->key() == Qt::Key_Escape) {
        evenement->accept();
        Q_EMIT annule();
        return;
    }
    QLineEdit::keyPressEvent(evenement);
}
