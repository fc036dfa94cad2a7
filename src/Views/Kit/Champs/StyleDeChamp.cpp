// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Champs/StyleDeChamp.h"

#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>

StyleDeChamp* StyleDeChamp::appliquer(QWidget* champ, qreal rayon)
{
    return new StyleDeChamp(champ, rayon);
}

StyleDeChamp::StyleDeChamp(QWidget* champ, qreal rayon) : QObject(champ), champ(champ), rayon_(rayon)
{
    // The field draws only its text: its own background is transparent, over the shape painted here.
    QPalette p = champ->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    champ->setPalette(p);
    champ->setAttribute(Qt::WA_MacShowFocusRect, false);
    if (auto* ligne = qobject_cast<QLineEdit*>(champ)) {
        ligne->setFrame(false);
        ligne->setTextMargins(margeHorizontale, margeVerticale, margeHorizontale, margeVerticale);
    } else if (auto* zone = qobject_cast<QAbstractScrollArea*>(champ)) {
        zone->setFrameShape(QFrame::NoFrame);
        zone->setContentsMargins(margeHorizontale, margeVerticale, margeHorizontale, margeVerticale);
        zone->viewport()->setAutoFillBackground(false);
    }
    actif_ = champ->hasFocus();
    champ->installEventFilter(this);
}

bool StyleDeChamp::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != champ)
        return false;
    switch (evenement->type()) {
    case QEvent::Paint:
        // Under the field's own painting, which follows.
        peindre();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        actif_ = evenement->type() == QEvent::FocusIn;
        champ->update();
        break;
    default: break;
    }
    return false;
}

void StyleDeChamp::peindre()
{
    QPainter p(champ);
    peindreFormeArrondie(p, champ->rect(), rayon_, Palette::couleur(CouleurDePalette::fondDeControle, champ),
        Palette::bordureDeControle(champ, actif_ ? CouleurDePalette::accentFort : CouleurDePalette::bordure));
}
