// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Settings/Compte/CadreDeCarte.h"

class AccountSettings;
class BoutonDuCompte;
class QLabel;
class QMenu;
class VueDeSymbole;

// The referral card: the invitation with the discount the code gives, the outcome of a code given
// at sign-up, then the account's own code with "Copier" and "Partager…" (a menu: send the shared
// text by e-mail, or copy it), the count of photographers referred and the note; "Chargement du
// parrainage…" until the referral facts are known. Follows the account and the page's `codeCopie`.
class CarteDeParrainage : public CadreDeCarte {
    Q_OBJECT
public:
    CarteDeParrainage(AccountSettings& page, QWidget* parent);

    [[nodiscard]] QLabel* pourcentage() const { return pourcentage_; }
    [[nodiscard]] QWidget* bilan() const { return bilan_; }
    [[nodiscard]] QLabel* texteDuBilan() const { return texteDuBilan_; }
    [[nodiscard]] VueDeSymbole* symboleDuBilan() const { return symboleDuBilan_; }
    [[nodiscard]] QWidget* ligneDuCode() const { return ligneDuCode_; }
    [[nodiscard]] QLabel* code() const { return code_; }
    [[nodiscard]] BoutonDuCompte* boutonCopier() const { return copier_; }
    [[nodiscard]] BoutonDuCompte* boutonPartager() const { return partager_; }
    [[nodiscard]] QMenu* menuDePartage() const { return menu_; }
    [[nodiscard]] QLabel* filleuls() const { return filleuls_; }
    [[nodiscard]] QLabel* note() const { return note_; }
    [[nodiscard]] QLabel* chargement() const { return chargement_; }

private:
    QLabel* pourcentage_;
    QWidget* bilan_;
    QLabel* texteDuBilan_;
    VueDeSymbole* symboleDuBilan_;
    QWidget* ligneDuCode_;
    QLabel* code_;
    BoutonDuCompte* copier_;
    BoutonDuCompte* partager_;
    QMenu* menu_;
    QLabel* filleuls_;
    QLabel* note_;
    QLabel* chargement_;
};
