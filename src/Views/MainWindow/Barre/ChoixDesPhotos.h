// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUrl>

class QWidget;

// The import panel: one panel in which the user picks several files and folders at once. Gives
// their addresses, in the order shown; an empty list when the panel is cancelled.
[[nodiscard]] QList<QUrl> choisirDesPhotos(QWidget* parent = nullptr);
