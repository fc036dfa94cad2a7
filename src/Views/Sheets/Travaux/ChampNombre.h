// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

#include <optional>

// A bounded integer field with its stepper: digits in the current locale without grouping, aligned
// right, 64 points wide, in the kit's field style. A typed value outside the bounds is taken and
// clamped to the nearer bound (the stock spin box refuses it); the stepper stops at the bounds.
class ChampNombre : public QSpinBox {
    Q_OBJECT
public:
    ChampNombre(int valeur, int minimum, int maximum, QWidget* parent = nullptr);

    static constexpr int largeur = 64;

    // The text field of the number.
    [[nodiscard]] QLineEdit* champ() const { return lineEdit(); }

    // The value a typed text gives: its integer clamped into the bounds; none when it holds no
    // integer.
    [[nodiscard]] std::optional<int> valeurSaisie(const QString& texte) const;

protected:
    QValidator::State validate(QString& texte, int& position) const override;
    int valueFromText(const QString& texte) const override;
    void fixup(QString& texte) const override;
};
