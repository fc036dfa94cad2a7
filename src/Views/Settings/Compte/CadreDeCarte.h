// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QVBoxLayout;

// The frame of the account column's cards: the content in a column (spacing 12) with 18 points of
// padding, on a rounded rectangle (radius 14) filled with the card colour under a 1-point border
// drawn inside it.
class CadreDeCarte : public QWidget {
    Q_OBJECT
public:
    static constexpr int rayon = 14;
    static constexpr int marge = 18;
    static constexpr int espacement = 12;

    explicit CadreDeCarte(QWidget* parent = nullptr);

    [[nodiscard]] QVBoxLayout* colonne() const { return colonne_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QVBoxLayout* colonne_;
};
