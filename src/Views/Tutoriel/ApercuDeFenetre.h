// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QSize>
#include <QWidget>

#include <memory>

// A scaled, inert copy of a window for the tutorial: the real view (`contenu`, taken over) is laid
// out unparented at the window's full size without ever being shown on screen, rendered to a
// picture, and drawn on the kit's background, clipped to a rounded rectangle of radius 12 with a
// 1-point border, scaled by `echelle` from the top-left corner. The widget takes exactly the
// scaled size. Nothing of the view can be reached: no click, key or wheel goes to it, and it is
// hidden from accessibility.
class ApercuDeFenetre final : public QWidget {
    Q_OBJECT
public:
    ApercuDeFenetre(QSize taille, double echelle, QWidget* contenu, QWidget* parent = nullptr);
    ~ApercuDeFenetre() override;

    [[nodiscard]] QSize taille() const { return taille_; }
    [[nodiscard]] double echelle() const { return echelle_; }
    [[nodiscard]] QWidget* contenu() const { return contenu_.get(); }
    [[nodiscard]] const QPixmap& image() const { return image_; }

    // Renders the view again.
    void rafraichir();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    QSize taille_;
    double echelle_;
    std::unique_ptr<QWidget> contenu_;
    QPixmap image_;
};
