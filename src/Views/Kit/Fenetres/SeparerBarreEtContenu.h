// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// An invisible view that the main window places in its content so that the window's title bar
// stays apart from its content. The desktop's title bar is always drawn apart from the content
// (no window here draws its content under it), so there is nothing to change: the view only keeps
// the place callers give it.
class SeparerBarreEtContenu : public QWidget {
    Q_OBJECT
public:
    explicit SeparerBarreEtContenu(QWidget* parent = nullptr);
};
