// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/Operations/ConfirmationDestructive.h"

// The confirmation of the move of the files of `nombre` photos to the Trash: "Mettre à la
// Corbeille" runs `confirmer`.
class DialogueSuppression final : public ConfirmationDestructive {
    Q_OBJECT
public:
    DialogueSuppression(qsizetype nombre, std::function<void()> confirmer, QWidget* parent = nullptr);

    [[nodiscard]] static QString titrePour(qsizetype nombre);
};
