// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

// The square symbol button under the servers list ("plus", "minus"): the symbol, 13 points and
// bold, in the accent colour (the secondary text colour when disabled), on a 30 × 24 plate
// rounded by 6, in the control fill, or the hover green while the pointer is over an enabled
// button, under a 1-point border. `nom` is its tooltip and accessible name.
class BoutonDeListe : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QSize taille{30, 24};
    static constexpr qreal rayon = 6;

    BoutonDeListe(const QString& symbole, const QString& nom, QWidget* parent = nullptr);

    [[nodiscard]] const QString& symbole() const { return symbole_; }
    [[nodiscard]] bool survole() const { return survole_; }
    [[nodiscard]] QSize sizeHint() const override { return taille; }
    // The plate's fill and the symbol's colour now.
    [[nodiscard]] QColor fond() const;
    [[nodiscard]] QColor couleurDuSymbole() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    QString symbole_;
    bool survole_ = false;
};
