// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// The text field of the inline rename, laid over the name line of a cell: Return commits it,
// Escape cancels it, and losing the focus to another widget of the window commits it. Losing the
// focus because another window became active, or because a menu opened over it, commits nothing:
// the edit goes on when the focus comes back.
class ChampDeRenommage final : public QLineEdit {
    Q_OBJECT
public:
    explicit ChampDeRenommage(QWidget* parent = nullptr);

Q_SIGNALS:
    void valide();
    void annule();

protected:
    void focusOutEvent(QFocusEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
};
