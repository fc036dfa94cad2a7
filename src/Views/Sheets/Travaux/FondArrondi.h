// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Sheets/Travaux/Teintes.h"

#include <QWidget>

// A box on a tint at an opacity in a rounded rectangle (the orange notes of the job sheets).
class FondArrondi : public QWidget {
    Q_OBJECT
public:
    FondArrondi(Teinte teinte, float opacite, qreal rayon, QWidget* parent = nullptr);

    // The fill as painted now.
    [[nodiscard]] QColor couleurDuFond() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    Teinte teinte;
    float opacite;
    qreal rayon;
};
