// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

// The close label of the kit's banners: the "xmark" symbol in the caption style, semibold, in the
// secondary text colour, centred in a 20 × 20 square that is entirely clickable. The cross is
// drawn at least `coteMinimal` points wide whatever the text size, and the square shows the
// button's hover, pressed, keyboard focus and disabled looks. Its tooltip and accessible name are
// set by the banner that uses it.
class CroixDeFermeture : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int cote = 20;
    static constexpr int coteMinimal = 8;

    explicit CroixDeFermeture(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {cote, cote}; }
    // The side of the cross in the current font.
    [[nodiscard]] int coteDeLaCroix() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;
};
