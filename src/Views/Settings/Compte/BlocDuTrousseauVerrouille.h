// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class AccountSettings;
class BoutonDuCompte;
class QLabel;

// Over the sign-in form while the keychain keeps the stored session locked: says so, and offers to
// unlock it (the desktop then asks for the keyring's password). Hidden otherwise; the button is
// greyed while the account works. Follows the account.
class BlocDuTrousseauVerrouille : public QWidget {
    Q_OBJECT
public:
    // `parent` is required: the block hides and shows itself from the start.
    BlocDuTrousseauVerrouille(AccountSettings& page, QWidget* parent);

    [[nodiscard]] QLabel* texte() const { return texte_; }
    [[nodiscard]] BoutonDuCompte* deverrouiller() const { return deverrouiller_; }

private:
    QLabel* texte_;
    BoutonDuCompte* deverrouiller_;
};
