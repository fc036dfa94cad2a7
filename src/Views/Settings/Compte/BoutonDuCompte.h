// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/StylesDeTexte.h"

#include <QPushButton>

#include <functional>

// The buttons of the account tab, drawn by the kit's rules: `proeminent` (white text on the
// accent), `borde` (the controls' background under a border, primary text) or `simple` (text alone,
// in its own colour). A symbol of the table may stand before the text, or after it. Hover, press,
// keyboard focus and disabled looks are the kit's.
class BoutonDuCompte : public QPushButton {
    Q_OBJECT
public:
    enum class Genre { proeminent, borde, simple };
    using Couleur = std::function<QColor(const QWidget*)>;

    static constexpr qreal rayon = 7;
    static constexpr int espacement = 6;

    BoutonDuCompte(Genre genre, const QString& texte, StyleDeTexte style,
        std::optional<QFont::Weight> poids = std::nullopt, QWidget* parent = nullptr);

    void setSymbole(const QString& nomSysteme, bool apresLeTexte = false);
    // The colour of the text and symbol of a `simple` button (secondary text by default).
    void setCouleur(Couleur couleur);
    // The margins around the text (10 and 4 by default; 0 for a `simple` button).
    void setMarges(int horizontale, int verticale);

    [[nodiscard]] Genre genre() const { return genre_; }
    [[nodiscard]] const QString& symbole() const { return symbole_; }
    [[nodiscard]] QColor couleurDuTexte() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    [[nodiscard]] int coteDuSymbole() const;

    Genre genre_;
    QString symbole_;
    bool apres = false;
    Couleur couleur_;
    int margeH;
    int margeV;
};
