// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPixmap>

class QAbstractButton;
class QVariantAnimation;

// The small indeterminate progress indicator of a button: an open arc that turns once a second,
// drawn as the button's icon (before its text) in the colour of its text, from `demarrer` until
// `arreter`, which takes the icon away. Main thread only; it lives as a child of its button.
class RoueDActivite final : public QObject {
    Q_OBJECT
public:
    static constexpr int dureeDUnTourMs = 1000;

    explicit RoueDActivite(QAbstractButton* bouton);

    void demarrer();
    void arreter();
    [[nodiscard]] bool tourne() const;

    // The arc turned by `angle` degrees, `cote` points square, at the pixel ratio `ratio`.
    [[nodiscard]] static QPixmap image(double angle, int cote, const QColor& couleur, qreal ratio);

private:
    void dessiner(double angle);

    QAbstractButton* bouton;
    QVariantAnimation* tour;
};
