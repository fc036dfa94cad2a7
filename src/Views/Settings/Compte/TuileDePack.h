// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/CreditPack.h"

#include <QAbstractButton>

class QLabel;

// A pack on offer as a button: the best-price mark (or a blank line, so that every tile keeps the
// same height), the credits, the price (struck through above the discounted one when there is
// one) and the price per photo, on a rounded rectangle outlined in green for the best price.
class TuileDePack : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal rayon = 10;

    TuileDePack(const CreditPack& pack, bool meilleurPrix, QWidget* parent = nullptr);

    [[nodiscard]] const CreditPack& pack() const { return pack_; }
    [[nodiscard]] bool estMeilleurPrix() const { return meilleur; }
    [[nodiscard]] QLabel* marque() const { return marque_; }
    [[nodiscard]] QLabel* credits() const { return credits_; }
    [[nodiscard]] QLabel* prix() const { return prix_; }
    // The discounted price; none without a discount.
    [[nodiscard]] QLabel* prixRemise() const { return remise_; }
    // The price per photo; none when the credits or the price are not above 0.
    [[nodiscard]] QLabel* prixParPhoto() const { return parPhoto_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    CreditPack pack_;
    bool meilleur;
    QLabel* marque_;
    QLabel* credits_;
    QLabel* prix_;
    QLabel* remise_ = nullptr;
    QLabel* parPhoto_ = nullptr;
};
