// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

// A push button that draws the kit's focus ring (peindreAnneauDeFocus), rounded by `rayon`, over
// its style's look while the keyboard's focus is on it: a flat button of the platform's style
// shows no focus of its own.
class BoutonAvecAnneau : public QPushButton {
public:
    explicit BoutonAvecAnneau(const QString& texte = {}, qreal rayon = 6, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    qreal rayon;
};
