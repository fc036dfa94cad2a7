// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

// The one-line help shown with keyword fields: chips are dragged to reorder them, and the first
// keywords matter most. Caption text in the secondary colour, wrapped onto as many lines as the
// width needs, never cut.
class AideMotsCles final : public QWidget {
    Q_OBJECT
public:
    explicit AideMotsCles(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* etiquette() const;

private:
    QLabel* texte;
};
