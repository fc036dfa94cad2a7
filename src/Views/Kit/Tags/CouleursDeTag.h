// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/ListeDesEtiquettes.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

// The colour of a tag colour: the desktop's standard red, orange, yellow, green, blue, purple, grey.
[[nodiscard]] QColor couleur(CouleurDeTag couleurDeTag);

// One swatch of the tag colour chooser: a circle of the colour (or a struck-through empty circle
// for no colour), 18 points wide, inside a 24-point ring shown when it is the chosen one (the
// focus ring takes its place while the keyboard's focus is on it). Only the circle answers clicks.
// It shows the kit's hover, pressed, keyboard focus and disabled looks.
class PastilleDuNuancier : public QAbstractButton {
    Q_OBJECT
public:
    explicit PastilleDuNuancier(std::optional<CouleurDeTag> couleur, QWidget* parent = nullptr);

    static constexpr int cote = 24;
    static constexpr int coteDuDisque = 18;

    [[nodiscard]] std::optional<CouleurDeTag> couleurDeTag() const { return couleur_; }
    void setSelectionnee(bool selectionnee);
    [[nodiscard]] bool selectionnee() const { return selectionnee_; }
    [[nodiscard]] QSize sizeHint() const override { return {cote, cote}; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    [[nodiscard]] bool hitButton(const QPoint& position) const override;

private:
    std::optional<CouleurDeTag> couleur_;
    bool selectionnee_ = false;
};

// The row of swatches with which tag dialogs choose a tag's colour: no colour first, then the
// seven colours, 8 points apart. A click writes the swatch's value, even when it is already the
// chosen one.
class NuancierDeTag : public QWidget {
    Q_OBJECT
public:
    explicit NuancierDeTag(std::optional<CouleurDeTag> choix = std::nullopt, QWidget* parent = nullptr);

    static constexpr int espacement = 8;

    void setChoix(std::optional<CouleurDeTag> choix);
    [[nodiscard]] std::optional<CouleurDeTag> choix() const { return choix_; }
    [[nodiscard]] const QList<PastilleDuNuancier*>& pastilles() const { return pastilles_; }

Q_SIGNALS:
    // Each click of a swatch, with its value.
    void choixEcrit(std::optional<CouleurDeTag> choix);

private:
    std::optional<CouleurDeTag> choix_;
    QList<PastilleDuNuancier*> pastilles_;
};

// The colours of the first coloured tags among `etiquettes` (at most four, in order; the same
// colour may come twice), looked up by exact name.
[[nodiscard]] QList<CouleurDeTag> couleursDesPastilles(
    const QStringList& etiquettes, const QHash<QString, CouleurDeTag>& couleurs);

// The colours of a photo's tags as up to four overlapping dots of 8 points (each 3 points over the
// previous one, ringed with `surface`); nothing at all, and no room taken, when no tag has a
// colour. Redraws when the tag list's colours change.
class PastillesDeTags : public QWidget {
    Q_OBJECT
public:
    static constexpr int diametre = 8;
    static constexpr int chevauchement = 3;
    static constexpr int maximum = 4;

    explicit PastillesDeTags(const QStringList& etiquettes, ListeDesEtiquettes& liste = ListeDesEtiquettes::shared(),
        QWidget* parent = nullptr);

    void setEtiquettes(const QStringList& etiquettes);
    [[nodiscard]] const QList<CouleurDeTag>& couleurs() const { return couleurs_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void relire();

    QStringList etiquettes;
    ListeDesEtiquettes& liste;
    QList<CouleurDeTag> couleurs_;
};
