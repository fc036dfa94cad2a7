// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class AccountSettings;
class BoutonDuCompte;
class QLabel;
class QLineEdit;

// The sign-in column of the account tab, in two steps read from the account: the e-mail step (logo
// and tagline, the offered credits, the address and "Recevoir un code", the web sign-ins the offer
// allows, the referral code) and the code step (the address the code went to, the code and
// "Valider", "Changer d'adresse"). Its fields are the page's `email`, `code` and
// `codeParrainInscription`; a button is enabled by the raw text and while no account request runs.
class ContenuDeConnexion : public QWidget {
    Q_OBJECT
public:
    ContenuDeConnexion(AccountSettings& page, QWidget* parent);

    [[nodiscard]] QWidget* etapeEmail() const { return etapeEmail_; }
    [[nodiscard]] QWidget* etapeCode() const { return etapeCode_; }
    [[nodiscard]] QList<QLabel*> slogan() const { return slogan_; }
    [[nodiscard]] QWidget* avisDOffre() const { return avis_; }
    [[nodiscard]] QLabel* texteDeLOffre() const { return texteDeLOffre_; }
    [[nodiscard]] QLineEdit* champEmail() const { return champEmail_; }
    [[nodiscard]] BoutonDuCompte* boutonRecevoir() const { return recevoir_; }
    [[nodiscard]] QWidget* groupeWeb() const { return groupeWeb_; }
    [[nodiscard]] BoutonDuCompte* boutonApple() const { return apple_; }
    [[nodiscard]] QLabel* noteApple() const { return noteApple_; }
    [[nodiscard]] BoutonDuCompte* boutonGoogle() const { return google_; }
    [[nodiscard]] BoutonDuCompte* divulgation() const { return divulgation_; }
    [[nodiscard]] QWidget* groupeParrainage() const { return groupeParrainage_; }
    [[nodiscard]] QLineEdit* champParrainage() const { return champParrainage_; }
    [[nodiscard]] QLabel* adresseEnAttente() const { return adresseEnAttente_; }
    [[nodiscard]] QLineEdit* champCode() const { return champCode_; }
    [[nodiscard]] BoutonDuCompte* boutonValider() const { return valider_; }
    [[nodiscard]] BoutonDuCompte* boutonChanger() const { return changer_; }
    // Shown while a sign-in waits for the keyring to keep its session.
    [[nodiscard]] QLabel* attenteDuTrousseau() const { return attenteDuTrousseau_; }

private:
    void construireLEtapeEmail();
    void construireLEtapeCode();
    void suivre();

    AccountSettings& page;
    QWidget* etapeEmail_ = nullptr;
    QWidget* etapeCode_ = nullptr;
    QList<QLabel*> slogan_;
    QWidget* avis_ = nullptr;
    QLabel* texteDeLOffre_ = nullptr;
    QLineEdit* champEmail_ = nullptr;
    BoutonDuCompte* recevoir_ = nullptr;
    QWidget* groupeWeb_ = nullptr;
    BoutonDuCompte* apple_ = nullptr;
    QLabel* noteApple_ = nullptr;
    BoutonDuCompte* google_ = nullptr;
    BoutonDuCompte* divulgation_ = nullptr;
    QWidget* groupeParrainage_ = nullptr;
    QLineEdit* champParrainage_ = nullptr;
    QLabel* adresseEnAttente_ = nullptr;
    QLineEdit* champCode_ = nullptr;
    BoutonDuCompte* valider_ = nullptr;
    BoutonDuCompte* changer_ = nullptr;
    QLabel* attenteDuTrousseau_ = nullptr;
    // The code step was shown at the last evaluation.
    bool codeMontre = false;
};
