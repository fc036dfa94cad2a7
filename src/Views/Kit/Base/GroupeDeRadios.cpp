// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/GroupeDeRadios.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>

void GroupeDeRadios::unSeulArret(QButtonGroup& groupe)
{
    if (groupe.findChild<GroupeDeRadios*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        new GroupeDeRadios(groupe);
}

GroupeDeRadios::GroupeDeRadios(QButtonGroup& groupe) : QObject(&groupe), groupe(groupe)
{
    for (QAbstractButton* bouton : groupe.buttons())
        bouton->installEventFilter(this);
    connect(&groupe, &QButtonGroup::buttonToggled, this, [this] { placerLArret(); });
    placerLArret();
}

void GroupeDeRadios::placerLArret()
{
    const QList<QAbstractButton*> boutons = groupe.buttons();
    QAbstractButton* arret = groupe.checkedButton();
    if (arret == nullptr && !boutons.isEmpty())
        arret = boutons.front();
    for (QAbstractButton* bouton : boutons) {
        const Qt::FocusPolicy politique = bouton->focusPolicy();
        bouton->setFocusPolicy(Qt::FocusPolicy(bouton == arret ? politique | Qt::TabFocus : politique & ~Qt::TabFocus));
    }
}

void GroupeDeRadios::choisirVoisin(QAbstractButton& depuis, int pas)
{
    const QList<QAbstractButton*> boutons = groupe.buttons();
    const qsizetype n = boutons.size();
    const qsizetype ici = boutons.indexOf(&depuis);
    if (ici < 0)
        return;
    for (qsizetype i = 1; i < n; ++i) {
        QAbstractButton* voisin = boutons.at(((ici + pas * i) % n + n) % n);
        if (!voisin->isVisibleTo(voisin->window()) || !voisin->isEnabled())
            continue;
        voisin->setFocus(pas > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (!voisin->isChecked())
            voisin->click();
        return;
    }
}

bool GroupeDeRadios::eventFilter(QObject* objet, QEvent* evenement)
{
    auto* bouton = qobject_cast<QAbstractButton*>(objet);
    if (bouton == nullptr)
        return false;
    switch (evenement->type()) {
    case QEvent::FocusOut:
        // The button's own focus handling gave the Tab stop to it: back to the chosen one.
        placerLArret();
        return false;
    case QEvent::KeyPress: {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        if ((touche->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const bool droiteAGauche = bouton->layoutDirection() == Qt::RightToLeft;
        switch (touche->key()) {
        case Qt::Key_Down: choisirVoisin(*bouton, 1); return true;
        case Qt::Key_Up: choisirVoisin(*bouton, -1); return true;
        case Qt::Key_Right: choisirVoisin(*bouton, droiteAGauche ? -1 : 1); return true;
        case Qt::Key_Left: choisirVoisin(*bouton, droiteAGauche ? 1 : -1); return true;
        default: return false;
        }
    }
    default: return false;
    }
}
