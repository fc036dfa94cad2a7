// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class VueDeSymbole;

// A control with a small caption above it (after an optional symbol) and an optional hint below
// it that wraps onto as many lines as it needs. Texts are shown as given (already translated).
class LabeledField : public QWidget {
    Q_OBJECT
public:
    LabeledField(const QString& title, QWidget* content, std::optional<QString> systemImage = std::nullopt,
        std::optional<QString> hint = std::nullopt, QWidget* parent = nullptr);

    static constexpr int espacement = 4;

    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QWidget* contenu() const { return contenu_; }
    [[nodiscard]] VueDeSymbole* symbole() const { return symbole_; }
    [[nodiscard]] QLabel* indication() const { return indication_; }

private:
    QLabel* titre_;
    QWidget* contenu_;
    VueDeSymbole* symbole_ = nullptr;
    QLabel* indication_ = nullptr;
};
