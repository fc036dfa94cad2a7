// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Settings/Compte/CadreDeCarte.h"

#include <QList>

class AccountSettings;
class BoutonDuCompte;
class QGridLayout;
class QLabel;
class TuileDePack;

// The packs card: "Acheter des crédits", the page's packs as tiles on as many columns as packs but
// at most 4 (or "Tarifs momentanément indisponibles." without any), the referral discount of the
// first discounted pack, and the purchase history (paid purchases only) behind its button.
// Follows the page's `packs`, `purchases` and `showPurchases`.
class CarteDesPacks : public CadreDeCarte {
    Q_OBJECT
public:
    static constexpr int colonnesAuPlus = 4;

    CarteDesPacks(AccountSettings& page, QWidget* parent);

    [[nodiscard]] QLabel* indisponible() const { return indisponible_; }
    [[nodiscard]] QList<TuileDePack*> tuiles() const { return tuiles_; }
    [[nodiscard]] int colonnes() const;
    [[nodiscard]] QWidget* remise() const { return remise_; }
    [[nodiscard]] QLabel* texteDeLaRemise() const { return texteDeLaRemise_; }
    [[nodiscard]] BoutonDuCompte* boutonHistorique() const { return historique_; }
    [[nodiscard]] QWidget* listeDesAchats() const { return achats_; }
    // The rows of the history, each as its texts from left to right.
    [[nodiscard]] QList<QStringList> lignesDesAchats() const;

private:
    void remplirLesTuiles();
    void remplirLHistorique();

    AccountSettings& page;
    QLabel* indisponible_;
    QWidget* grille_;
    QGridLayout* disposition_;
    QList<TuileDePack*> tuiles_;
    QWidget* remise_;
    QLabel* texteDeLaRemise_;
    BoutonDuCompte* historique_;
    QWidget* achats_;
};
