// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Settings/FormulaireDesReglages.h"

#include <QString>

#include <cstdint>

class AppSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
enum class LangueInterface : std::uint8_t;
struct ReglesDeTexte;

// What the sample becomes under the rules, as the metadata writer writes text (preparerTexte):
// an em dash when nothing is left.
[[nodiscard]] QString apercuDesCaracteres(const QString& echantillon, const ReglesDeTexte& regles);
// The footer of the rules: its two sentences in the language, joined by a space, or by nothing in
// Chinese.
[[nodiscard]] QString piedDesRegles(LangueInterface langue);

// The "Caractères" tab: the three character rules of written metadata (ASCII only, extra
// characters to remove, upper case), each stored at once, and a sample shown after the rules at
// every keystroke and every change of a rule.
class CharacterSettings : public PageDeReglages {
    Q_OBJECT
public:
    explicit CharacterSettings(AppSettings& settings, QWidget* parent = nullptr);

    [[nodiscard]] QCheckBox* ascii() const { return ascii_; }
    [[nodiscard]] QLineEdit* aRetirer() const { return aRetirer_; }
    [[nodiscard]] QCheckBox* majuscules() const { return majuscules_; }
    [[nodiscard]] QLineEdit* echantillon() const { return echantillon_; }
    [[nodiscard]] QLabel* resultat() const { return resultat_; }
    [[nodiscard]] QLabel* pied() const;

private:
    void relire();

    AppSettings& settings;
    QCheckBox* ascii_;
    QLineEdit* aRetirer_;
    QCheckBox* majuscules_;
    QLineEdit* echantillon_;
    QLabel* resultat_;
    SectionDeReglages* regles;
};
