// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Paints one failure: the file name (caption, medium) over the message (caption2, secondary,
// wrapped to the row's width), with a 7-point margin on orange at 9 % in a rectangle of radius 6.
// The height follows the message at the view's width.
class DelegueDEchec : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int marge = 7;
    static constexpr int ecart = 4; // between two rows

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The rectangles of the name and the message in a row of that width, from its top left.
    struct Disposition {
        QRect nom;
        QRect message;
        int hauteur = 0;
    };
    [[nodiscard]] static Disposition disposer(int largeur, const QString& message);
};
