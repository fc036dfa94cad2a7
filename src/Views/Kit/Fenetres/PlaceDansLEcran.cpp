// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace PlaceDansLEcran {

QSize borner(QSize voulue, std::optional<QRect> zone, QMargins cadre)
{
    if (!zone)
        return voulue;
    const int largeur = std::max(1, zone->width() - cadre.left() - cadre.right());
    const int hauteur = std::max(1, zone->height() - cadre.top() - cadre.bottom());
    return {std::min(voulue.width(), largeur), std::min(voulue.height(), hauteur)};
}

std::optional<QRect> zoneDe(const QWidget* widget)
{
    // A window not shown yet is on the screen of its nearest shown ancestor, else the primary one.
    QScreen* ecran = widget != nullptr ? widget->screen() : QApplication::primaryScreen();
    if (ecran == nullptr)
        return std::nullopt;
    return ecran->availableGeometry();
}

QMargins cadreDe(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->window() : nullptr; w != nullptr;) {
        if (const QWindow* fenetre = w->windowHandle();
            fenetre != nullptr && w->isVisible() && !fenetre->frameMargins().isNull())
            return fenetre->frameMargins();
        const QWidget* parent = w->parentWidget();
        w = parent ? parent->window() : nullptr;
    }
    // The desktop draws the same frame around the program's other windows.
    for (const QWidget* autre : QApplication::topLevelWidgets()) {
        const QWindow* fenetre = autre->windowHandle();
        if (fenetre != nullptr && autre->isVisible() && !fenetre->frameMargins().isNull())
            return fenetre->frameMargins();
    }
    return {};
}

QSize pour(const QWidget* widget, QSize voulue)
{
    return borner(voulue, zoneDe(widget), cadreDe(widget));
}

} // namespace PlaceDansLEcran
