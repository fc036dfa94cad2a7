// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class AccountSettings;
class BoutonDuCompte;
class QLabel;

// The foot of the account column: "Se déconnecter" and "Déconnecter les autres appareils" (which
// asks for the page's confirmation), then the result of the last closing of other devices.
class BlocDeDeconnexion : public QWidget {
    Q_OBJECT
public:
    BlocDeDeconnexion(AccountSettings& page, QWidget* parent);

    [[nodiscard]] BoutonDuCompte* boutonDeconnecter() const { return deconnecter_; }
    [[nodiscard]] BoutonDuCompte* boutonAutres() const { return autres_; }
    [[nodiscard]] QLabel* bilan() const { return bilan_; }

private:
    BoutonDuCompte* deconnecter_;
    BoutonDuCompte* autres_;
    QLabel* bilan_;
};
