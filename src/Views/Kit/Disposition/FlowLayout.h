// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLayout>
#include <QList>
#include <QSize>

#include <optional>

// The wrapping container: children side by side from left to right, a new row when the next one
// would run past the width, like words in a paragraph. The same spacing separates two children of
// a row and two rows. Rows are left-aligned and children keep their top edge on their row's top;
// a child wider than the width sits alone on its row, never shrunk. Each child's ideal size (its
// size hint) is measured once per cache build; the cache is rebuilt whenever the layout is
// invalidated (a child added, removed or changed).
class FlowLayout final : public QLayout {
    Q_OBJECT
public:
    // The width the flow wraps at when none is offered.
    static constexpr int largeurParDefaut = 320;

    // One row: the positions of its children, in order, and the height of the tallest.
    struct Row {
        QList<int> indices;
        int height = 0;
        bool operator==(const Row&) const = default;
    };

    // The rows formed from the children's sizes for the width and spacing. A child starts a new
    // row when x + w > width (strict) and the current row is not empty, x counting the spacing
    // after each child already placed.
    [[nodiscard]] static QList<Row> rangees(const QList<QSize>& tailles, int largeur, int spacing);
    // The height of the rows: their heights and one spacing between each two; 0 without rows.
    [[nodiscard]] static int hauteur(const QList<Row>& rangees, int spacing);

    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    void setSpacing(int spacing) override;
    [[nodiscard]] int spacing() const override;

    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int largeur) const override;
    // The size for the default width: (320, the height of its rows).
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect& rectangle) override;
    void invalidate() override;

private:
    // The children's ideal sizes, measured on first use after each invalidation.
    [[nodiscard]] const QList<QSize>& tailles() const;

    QList<QLayoutItem*> elements;
    int espacement;
    mutable std::optional<QList<QSize>> cache;
};
