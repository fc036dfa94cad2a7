// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Settings/Compte/CadreDeCarte.h"

class AccountSettings;
class BoutonDuCompte;
class QLabel;

// The balance card: the account's address and the refresh button, the credits (orange below 1,
// green from 1 on) with "crédit(s) disponible(s)", the credits set aside by a running analysis,
// and the note on what a credit buys. Follows the account.
class CarteDuSolde : public CadreDeCarte {
    Q_OBJECT
public:
    CarteDuSolde(AccountSettings& page, QWidget* parent);

    [[nodiscard]] QLabel* adresse() const { return adresse_; }
    [[nodiscard]] BoutonDuCompte* boutonActualiser() const { return actualiser_; }
    [[nodiscard]] QLabel* solde() const { return solde_; }
    [[nodiscard]] QLabel* uniteDuSolde() const { return unite_; }
    [[nodiscard]] QLabel* reserve() const { return reserve_; }

private:
    QLabel* adresse_;
    BoutonDuCompte* actualiser_;
    QLabel* solde_;
    QLabel* unite_;
    QLabel* reserve_;
};
