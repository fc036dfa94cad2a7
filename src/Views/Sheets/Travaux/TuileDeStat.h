// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Sheets/Travaux/Teintes.h"

#include <QWidget>

class QLabel;

// The counter tile of the job sheets: a value (title3, semibold) in its tint over a label
// (caption2, secondary), aligned left, one point apart. Texts are shown as given.
class TuileDeStat : public QWidget {
    Q_OBJECT
public:
    TuileDeStat(const QString& valeur, Teinte couleur, const QString& libelle, QWidget* parent = nullptr);

    void setValeur(const QString& valeur, Teinte couleur);
    [[nodiscard]] QLabel* valeur() const { return valeur_; }
    [[nodiscard]] QLabel* libelle() const { return libelle_; }
    [[nodiscard]] Teinte couleur() const;

private:
    QLabel* valeur_;
    QLabel* libelle_;
};
