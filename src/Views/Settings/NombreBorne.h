// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Liaison.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

// The whole numbers a bounded field accepts, both ends included.
struct Plage {
    qint64 min = 0;
    qint64 max = 0;
    [[nodiscard]] bool contient(qint64 n) const { return n >= min && n <= max; }
};

// The entry rules of a bounded field, pure.
namespace SaisieBornee {
// What the field keeps of a typed text: its characters that are numbers (any with the Unicode
// number property), the first four of them.
[[nodiscard]] QString nettoyer(const QString& texte);
// The whole number a text reads as: an optional "+" or "-" and ASCII digits, inside the signed
// 64-bit range; none otherwise.
[[nodiscard]] std::optional<qint64> lire(const QString& texte);
// An entry shown as wrong: not empty, and not a whole number inside the range.
[[nodiscard]] bool invalide(const QString& texte, Plage plage);
// The value to store after the text became `texte`: a whole number inside the range that differs
// from `valeur`; none otherwise (nothing is stored).
[[nodiscard]] std::optional<qint64> aStocker(const QString& texte, Plage plage, qint64 valeur);
// The placeholder: the two bounds joined by an en dash ("10–40"), never translated.
[[nodiscard]] QString invite(Plage plage);
} // namespace SaisieBornee

// A labelled row of the Analysis tab that edits a whole number inside a range: a 64-point text
// field, never a spin box (which would clamp what the user typed). Characters that are no numbers
// vanish as they are typed and the entry keeps four of them; an entry inside the range is stored
// at once, any other one is shown in orange with the hint "Entre %d et %d" and never stored. The
// field shows the stored value when the row comes on screen, when it loses the focus and when
// Return is pressed, so a wrong or empty entry gives way to the stored value.
class NombreBorne : public QWidget {
    Q_OBJECT
public:
    NombreBorne(const QString& titre, Liaison<qint64> valeur, Plage plage, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* champ() const { return champ_; }
    [[nodiscard]] QLabel* indice() const { return indice_; }
    [[nodiscard]] bool saisieInvalide() const;

protected:
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void surChangement(const QString& texte);
    void montrerLaValeur();
    void colorer();

    Liaison<qint64> valeur;
    Plage plage;
    QLineEdit* champ_;
    QLabel* indice_;
};
