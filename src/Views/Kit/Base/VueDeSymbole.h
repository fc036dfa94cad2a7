// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QWidget>

#include <functional>

// A symbol of the table (Symboles) drawn in one colour, sized like text of a given font: a square
// whose side is the font's pixel size. The colour is asked of `couleur` at every paint, so that it
// follows the appearance.
class VueDeSymbole : public QWidget {
    Q_OBJECT
public:
    using Coloriste = std::function<QColor(const QWidget*)>;

    VueDeSymbole(const QString& nomSysteme, const QFont& police, Coloriste couleur, QWidget* parent = nullptr);

    void setNom(const QString& nomSysteme);
    void setCouleur(Coloriste couleur);
    [[nodiscard]] const QString& nom() const { return nom_; }
    [[nodiscard]] QColor couleurCourante() const { return couleur_(this); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QString nom_;
    int cote;
    Coloriste couleur_;
};

// The side of a symbol drawn in a font: the font's pixel size.
[[nodiscard]] int coteDeSymbole(const QFont& police);
