// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class PVAccount;
class QLabel;
class VueDeSymbole;

// The account's last message (`lastError`), shown as it is, in orange beside the warning symbol,
// wrapping onto as many lines as it needs; hidden while there is none. Follows the account.
class LigneDErreurDuCompte : public QWidget {
    Q_OBJECT
public:
    // `parent` is required: the line hides and shows itself from the start.
    LigneDErreurDuCompte(PVAccount& account, QWidget* parent);

    [[nodiscard]] QLabel* texte() const { return texte_; }
    [[nodiscard]] VueDeSymbole* symbole() const { return symbole_; }

private:
    QLabel* texte_;
    VueDeSymbole* symbole_;
};
