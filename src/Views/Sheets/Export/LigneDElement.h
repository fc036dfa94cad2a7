// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

struct ElementDEnvoi;

// Paints one item of the send detail's list: the state's symbol (a spinner while the item is
// prepared or sent), the file name cut in the middle, and on the right the state's part: the
// progress bar and percentage, the size sent, "non envoyée" or the failure in orange; a divider
// under every row.
class LigneDElement : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int margeHorizontale = 10;
    static constexpr int margeVerticale = 4;
    static constexpr int espacement = 8;
    static constexpr int largeurDuSymbole = 16;
    static constexpr int largeurDeLaBarre = 110;
    static constexpr int largeurDuPourcentage = 36;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The texts the row's right part shows for the item (empty when none).
    [[nodiscard]] static QString texteDeDroite(const ElementDEnvoi& element);
    // The system symbol of the item's state, empty while a spinner shows.
    [[nodiscard]] static QString symbole(const ElementDEnvoi& element);

    void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
