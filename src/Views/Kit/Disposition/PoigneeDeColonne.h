// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <cstdint>

class VueDeGlissement;

// The separator between a side column and the rest of the window: the divider line with a grip in
// its middle, over a 9-point zone that resizes the column by dragging (VueDeGlissement) in whole
// points within [minimum, max(minimum, maximum)]; a double click puts `origine` back. The width is
// the caller's: setLargeur gives it, largeurChangee tells each change the handle makes.
class PoigneeDeColonne : public QWidget {
    Q_OBJECT
public:
    // Where the resized column lies: `gauche` left of the handle (moving right widens it),
    // `droite` right of it (moving left widens it).
    enum class Cote : std::uint8_t { gauche, droite };

    static constexpr int largeurDeLaZone = 9;
    static constexpr QSize tailleDeLaPrise{5, 34};

    PoigneeDeColonne(
        double largeur, Cote cote, double minimum, double maximum, double origine, QWidget* parent = nullptr);

    [[nodiscard]] double largeur() const { return largeur_; }
    // The caller's width changed; largeurChangee is not sent.
    void setLargeur(double largeur);
    [[nodiscard]] VueDeGlissement* zone() const { return zone_; }

Q_SIGNALS:
    void largeurChangee(double largeur);

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    double largeur_;
    VueDeGlissement* zone_;
};
