// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The sheet that the main window shows while a chore of the start (the language passes over an
// older library) runs on past half a second: what runs, above a bar that moves on its own. It
// cannot be dismissed; its owner closes it when the chore is done.
class FeuilleDeDemarrage : public QDialog {
    Q_OBJECT
public:
    explicit FeuilleDeDemarrage(QWidget* fenetre);

    [[nodiscard]] QString texte() const;
    // The sheet goes away for good.
    void terminer();

protected:
    void reject() override;

private:
    QLabel* texte_;
    QProgressBar* barre;
    bool termine = false;
};
