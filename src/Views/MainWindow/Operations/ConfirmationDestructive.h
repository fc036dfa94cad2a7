// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// A confirmation of an operation that cannot be taken back outside the undo: its title always
// shown, a message, the destructive button that accepts and the cancel button (the default, also
// Escape) that rejects. Accepting runs `confirmer` once; rejecting or closing runs nothing.
class ConfirmationDestructive : public QDialog {
    Q_OBJECT
public:
    ConfirmationDestructive(const QString& titre, const QString& message, const QString& action,
        std::function<void()> confirmer, QWidget* parent = nullptr);

    [[nodiscard]] QString titre() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] QPushButton& boutonDestructif() const { return *destructif; }
    [[nodiscard]] QPushButton& boutonAnnuler() const { return *annuler; }

    void accept() override;

private:
    QLabel* titre_;
    QLabel* message_;
    QPushButton* destructif;
    QPushButton* annuler;
    std::function<void()> confirmer;
};
