// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/Operations/ConfirmationDestructive.h"

// The confirmation of the erase of the metadata of `nombre` photos: "Effacer" runs `confirmer`.
class DialogueEffacement final : public ConfirmationDestructive {
    Q_OBJECT
public:
    DialogueEffacement(qsizetype nombre, std::function<void()> confirmer, QWidget* parent = nullptr);

    [[nodiscard]] static QString titrePour(qsizetype nombre);
    [[nodiscard]] static QString messagePour(qsizetype nombre);
};
