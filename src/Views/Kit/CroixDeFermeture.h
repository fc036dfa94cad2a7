// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

// The close label of the kit's banners: the "xmark" symbol in the caption style, semibold, in the
// secondary text colour, centred in a 20 × 20 square that is entirely clickable. Its tooltip and
// accessible name are set by the banner that uses it.
class CroixDeFermeture : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int cote = 20;

    explicit CroixDeFermeture(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {cote, cote}; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
};
