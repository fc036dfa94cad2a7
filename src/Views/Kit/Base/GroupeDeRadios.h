// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAbstractButton;
class QButtonGroup;

// An exclusive group of radio buttons as one place for the keyboard, as the desktop has it: Tab
// reaches the chosen button alone (the first one while none is chosen), and the arrows choose the
// next button (Right, Down) or the one before (Left, Up), round from the last to the first, as a
// click on it does (its `clicked` goes out). Buttons hidden or disabled are passed over. Lives as
// a child of the group. Main thread only.
class GroupeDeRadios final : public QObject {
    Q_OBJECT
public:
    // Gives `groupe`, whose buttons are all added, this behaviour.
    static void unSeulArret(QButtonGroup& groupe);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    explicit GroupeDeRadios(QButtonGroup& groupe);
    // Tab stops on the chosen button only.
    void placerLArret();
    void choisirVoisin(QAbstractButton& depuis, int pas);

    QButtonGroup& groupe;
};
