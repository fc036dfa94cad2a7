// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

// An image fitted to a height: its width follows the image's proportions, it is drawn smoothly,
// centred, at the screen's pixel ratio (vector images are rendered at the size shown).
class ImageALaHauteur : public QWidget {
    Q_OBJECT
public:
    ImageALaHauteur(const QString& chemin, qreal hauteur, QWidget* parent = nullptr);

    [[nodiscard]] qreal hauteur() const { return hauteur_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    // Another image of the same proportions (the variant of an appearance).
    void setChemin(const QString& nouveau);

private:
    QString chemin;
    qreal hauteur_;
    QSizeF proportions;
    QImage rendue;
};

// The application's symbol, decorative (no accessible name).
class Symbole : public ImageALaHauteur {
    Q_OBJECT
public:
    explicit Symbole(qreal hauteur, QWidget* parent = nullptr);
};

// The horizontal logo, the symbol and the name; its accessible name is "Pictavo". In the dark
// appearance the name takes the dark accent, legible on a dark window.
class LogoHorizontal : public ImageALaHauteur {
    Q_OBJECT
public:
    explicit LogoHorizontal(qreal hauteur, QWidget* parent = nullptr);
};
