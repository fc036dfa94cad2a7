// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Paints the lines of the left column (ModeleDeLaColonne): a row is its symbol, its title on one
// line cut in the middle and its count when at least 1, over a rounded accent background when
// selected and with an accent outline when photos are dragged over it; a header is its title in
// small capitals, the room of the tags' + button (a button of the column) and the fold chevron.
// The line the keyboard is on, while the keyboard brought the focus to the list, has the kit's
// focus ring round it.
class DelegueDeLaColonne : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int rayon = 7;
    static constexpr int coteDesBoutons = 16;

    // In a header's rectangle: the chevron, and the + button left of it.
    [[nodiscard]] static QRect rectDuChevron(const QRect& ligne);
    [[nodiscard]] static QRect rectDuPlus(const QRect& ligne);

    // The count as the row shows it: nothing below 1.
    [[nodiscard]] static QString texteDuCompte(qint64 compte);

    void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
