// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>

#include <functional>

// A menu item that runs a closure when chosen: enabled when `actif`, ticked when `coche`. The
// menus that hold it never enable it by themselves.
class ElementDeMenu final : public QAction {
    Q_OBJECT
public:
    ElementDeMenu(const QString& titre, bool actif, bool coche, std::function<void()> faire, QObject* parent);

    const std::function<void()> faire;
};
