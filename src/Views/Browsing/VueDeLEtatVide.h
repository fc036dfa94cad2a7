// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
struct EtatVide;

// What an empty grid shows, centred over it: a large symbol, a title and a line of detail. Clicks
// go through it to the grid.
class VueDeLEtatVide final : public QWidget {
    Q_OBJECT
public:
    explicit VueDeLEtatVide(QWidget* parent = nullptr);

    void afficher(const EtatVide& etat);
    [[nodiscard]] QString titre() const;
    [[nodiscard]] QString detail() const;

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void teinter();

    QLabel* symbole;
    QLabel* titre_;
    QLabel* detail_;
    QString nomDuSymbole;
};
