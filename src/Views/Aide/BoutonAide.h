// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/MenuSurgissant.h"

#include <QAbstractButton>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <functional>

class QVariantAnimation;

// The "Besoin d'aide ?" pill at the foot of the main window's left column. A click pops a menu up
// at the pointer with two entries: "Découvrir l'application" (onTutoriel) and "Signaler un
// problème ou une idée" (onFormulaire); the button knows neither the tutorial nor the form.
//
// The label is the first of three variants that fits the width offered, never cut: the lifebuoy
// and "Besoin d'aide ?", the lifebuoy and "Aide", the lifebuoy alone (16 × 16, 7 points before the
// text, body medium, in the accent green). It sits 12 points inside a capsule 36 high that takes
// the whole width, on the sheets' background (the pale green under the pointer) with a 1-point
// border and a faint shadow, under a 7 % veil of the text colour while the pointer is over it;
// both fade in and out over 0.12 s. The button keeps 12 points of margin left and right, 10 above
// and below. Main thread only.
class BoutonAide : public QAbstractButton {
    Q_OBJECT
public:
    enum class Etiquette : std::uint8_t { complete, courte, icone };

    static constexpr int margeHorizontale = 12;
    static constexpr int margeVerticale = 10;
    static constexpr int margeDeLEtiquette = 12;
    static constexpr int hauteurDeLaPastille = 36;
    static constexpr int coteDeLIcone = 16;
    static constexpr int espacement = 7;
    static constexpr int dureeDuSurvol = 120; // ms
    static constexpr double voileDuSurvol = 0.07;
    // The picture of the lifebuoy among the program's resources.
    static const QString cheminDeLaBouee;

    BoutonAide(std::function<void()> onTutoriel, std::function<void()> onFormulaire, QWidget* parent = nullptr);

    // The variant for the width offered to the label (inside the pill's margins).
    [[nodiscard]] Etiquette etiquettePour(int largeurOfferte) const;
    // The variant shown at the button's width.
    [[nodiscard]] Etiquette etiquette() const;
    // The text of a variant ("" for the icon alone), translated.
    [[nodiscard]] static QString texteDe(Etiquette etiquette);
    // The natural width of a variant.
    [[nodiscard]] int largeurDe(Etiquette etiquette) const;
    // The capsule, in the button's coordinates.
    [[nodiscard]] QRect pastille() const;

    [[nodiscard]] bool survol() const { return survol_; }
    // How far the hover look has faded in, 0 to 1.
    [[nodiscard]] double avanceeDuSurvol() const { return avancee; }

    // The menu's two entries, their titles translated now.
    [[nodiscard]] QList<MenuSurgissant::Item> entreesDuMenu() const;
    // The button's action: the menu at the pointer (returns once it closed).
    void ouvrirMenu();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    [[nodiscard]] bool hitButton(const QPoint& position) const override;

private:
    void setSurvol(bool valeur);
    [[nodiscard]] QFont policeDuTexte() const;
    void traduireLesTextes();

    // The lifebuoy in `couleur` at the pixel ratio, drawn from its picture once for both.
    [[nodiscard]] const QPixmap& boueeEn(const QColor& couleur, qreal ratio) const;

    std::function<void()> onTutoriel;
    std::function<void()> onFormulaire;
    bool survol_ = false;
    double avancee = 0;
    QVariantAnimation* fondu;
    // The natural width of each variant, measured once per language and font (-1: to measure).
    mutable std::array<int, 3> largeurs{-1, -1, -1};
    mutable QPixmap bouee_;
    mutable QColor couleurDeLaBouee;
    mutable qreal ratioDeLaBouee = 0;
};
