// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Apparence.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

Apparence apparenceDe(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? Apparence::sombre : Apparence::claire;
}

Apparence apparenceDe(const QWidget* widget)
{
    return apparenceDe(widget->palette());
}

SuiviDApparence::SuiviDApparence(QWidget* widget, std::function<void()> surChangement)
    : QObject(widget), surChangement(std::move(surChangement))
{
    widget->installEventFilter(this);
}

bool SuiviDApparence::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == parent() && evenement->type() == QEvent::PaletteChange)
        surChangement();
    return false;
}

void suivreLApparence(QWidget* widget, std::function<void()> appliquer)
{
    appliquer();
    new SuiviDApparence(widget, std::move(appliquer));
}
