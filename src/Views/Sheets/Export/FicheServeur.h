// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/TestDeConnexion.h"
#include "Views/Sheets/Export/BrouillonDeServeur.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class MenuDeroulant;
class QButtonGroup;
class QCheckBox;
class QFileDialog;
class QGridLayout;
class QLabel;
class TexteSecable;
class QLineEdit;
class QPushButton;

// The form of one server draft, its rows following the protocol and the SFTP authentication
// choice; every edit is sent at once (brouillonModifie) and the servers sheet keeps the draft.
// Under the rows, the last test's result; a host key seen at a first contact is shown there with
// "Accepter cette clé" (empreinteAcceptee). It validates nothing and writes nowhere.
class FicheServeur : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeurDesLibelles = 112;
    static constexpr int largeurDuPort = 64;

    // Picks a key file; an empty path when the user cancels.
    using ChoixDeFichier = std::function<QString(QWidget*)>;

    explicit FicheServeur(const BrouillonDeServeur& brouillon, QWidget* parent = nullptr);

    // Shows another draft, or the same one changed elsewhere; fields being typed in keep their caret.
    void setBrouillon(const BrouillonDeServeur& brouillon);
    [[nodiscard]] const BrouillonDeServeur& brouillon() const { return brouillon_; }
    void setTest(const std::optional<TestDeConnexion::Bilan>& test);

    // "Choisir…": asks for a file (from ~/.ssh, hidden files shown) and reads the key.
    void choisirLaCle();
    // "Oublier": drops the remembered host key.
    void oublierLaCleDuServeur();
    void setChoixDeFichier(ChoixDeFichier choix) { choixDeFichier = std::move(choix); }
    // The key dialog as it opens: non-native, one existing file, hidden files, in ~/.ssh.
    [[nodiscard]] static std::unique_ptr<QFileDialog> nouveauDialogueDeCle(QWidget* parent);

    // The label of a row's field ("Nom d'utilisateur"...), none when the row is hidden.
    [[nodiscard]] std::optional<QString> libelleDeLaRangee(const QString& cle) const;
    [[nodiscard]] QWidget* champ(const QString& cle) const;
    [[nodiscard]] MenuDeroulant* menuDesProtocoles() const { return protocole; }
    [[nodiscard]] QWidget* blocDuTest() const { return blocDuTest_; }
    [[nodiscard]] QPushButton* boutonAccepter() const { return accepter; }

    // The label of a row (shown or not).
    [[nodiscard]] QLabel* libelle(const QString& cle) const;

Q_SIGNALS:
    void brouillonModifie(const BrouillonDeServeur& brouillon);
    void empreinteAcceptee();

protected:
    bool event(QEvent* evenement) override;

private:
    struct Rangee {
        QLabel* libelle;
        QWidget* contenu;
    };

    void ajouterRangee(const QString& cle, QWidget* contenu);
    // Each label sits on the first text line of its row's content.
    void alignerLesLibelles();
    void afficher();
    void changer(const std::function<void(BrouillonDeServeur&)>& changement);

    BrouillonDeServeur brouillon_;
    std::optional<TestDeConnexion::Bilan> test_;
    ChoixDeFichier choixDeFichier;
    QGridLayout* grille;
    QHash<QString, Rangee> rangees;
    QLineEdit* nom;
    MenuDeroulant* protocole;
    QCheckBox* passif;
    QCheckBox* tls;
    QLineEdit* adresse;
    QLineEdit* port;
    QLineEdit* utilisateur;
    QButtonGroup* authentification;
    QLineEdit* motDePasse;
    QLabel* nomDeLaCle;
    QLineEdit* phrase;
    QLineEdit* region;
    QLineEdit* dossier;
    QLabel* aideDuDossier;
    TexteSecable* empreinte;
    QWidget* blocDuTest_;
    QLabel* lignesDuTest;
    QPushButton* accepter;
};
