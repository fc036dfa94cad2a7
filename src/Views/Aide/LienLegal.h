// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

// A footer link of the legal pages: its title (already translated) in caption 2, at its natural
// size, in the secondary text colour; while the pointer is over it (survol), in the primary colour
// and underlined; while the keyboard's focus is on it, underlined in the kit's focus colour. A
// click runs the button's `clicked`.
class LienLegal : public QAbstractButton {
    Q_OBJECT
public:
    explicit LienLegal(const QString& titre, QWidget* parent = nullptr);

    [[nodiscard]] bool survol() const { return survol_; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    bool survol_ = false;
};
