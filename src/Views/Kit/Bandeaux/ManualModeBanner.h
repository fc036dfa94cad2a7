// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Bandeaux/BandeauDeProbleme.h"

#include <cstdint>

class QPushButton;

// The orange banner of the manual-entry mode: no account is signed in, or the credit balance is
// spent. Its button signs in or buys credits (`onConfigure`); its close button runs `onClose`.
class ManualModeBanner : public BandeauDeProbleme {
    Q_OBJECT
public:
    enum class Reason : std::uint8_t { notSignedIn = 0, noCredits = 1 };

    ManualModeBanner(
        Reason reason, std::function<void()> onConfigure, std::function<void()> onClose, QWidget* parent = nullptr);

    [[nodiscard]] Reason reason() const { return reason_; }
    [[nodiscard]] QPushButton* bouton() const { return bouton_; }

private:
    ManualModeBanner(Reason reason, QPushButton* bouton, std::function<void()> onConfigure,
        std::function<void()> onClose, QWidget* parent);

    Reason reason_;
    QPushButton* bouton_;
};
