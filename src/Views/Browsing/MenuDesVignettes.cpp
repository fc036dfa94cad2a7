// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MenuDesVignettes.h"

#include "Views/Kit/Fenetres/FinDuGlisser.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

MenuDesVignettes::MenuDesVignettes(QWidget& vue)
    : QObject(&vue), montrer([](QMenu& menu, const QPoint& global) { menu.exec(global); }), vue(vue)
{
    vue.installEventFilter(this);
}

bool MenuDesVignettes::surUnChamp(const QPoint& point) const
{
    for (QWidget* w = vue.childAt(point); w && w != &vue; w = w->parentWidget())
        if (qobject_cast<QLineEdit*>(w))
            return true;
    return false;
}

bool MenuDesVignettes::traiter(const QPoint& point, const QPoint& global)
{
    if (surUnChamp(point))
        return true;
    const auto photo = photoSous(point);
    if (!photo)
        return true;
    std::unique_ptr<QMenu> menu(construire(*photo));
    if (!menu)
        return true;
    montrer(*menu, global);
    return false;
}

bool MenuDesVignettes::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != &vue)
        return false;
    if (evenement->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(evenement);
        const QPoint point = e->position().toPoint();
        // The press that asks for a menu never reaches the grid's click handling.
        if (e->button() == Qt::RightButton && !surUnChamp(point) && photoSous(point)) {
            FinDuGlisser::publier();
            return true;
        }
        return false;
    }
    if (evenement->type() == QEvent::ContextMenu) {
        auto* e = static_cast<QContextMenuEvent*>(evenement);
        if (e->reason() != QContextMenuEvent::Mouse)
            return false;
        return !traiter(e->pos(), e->globalPos());
    }
    return false;
}
