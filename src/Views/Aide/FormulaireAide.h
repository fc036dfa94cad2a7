// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Aide/PieceJointe.h"
#include "Views/Aide/SujetAide.h"

#include <QDialog>
#include <QJsonObject>

#include <functional>
#include <optional>

class AppSettings;
class LabeledField;
class MenuDeroulant;
class NoteASymbole;
class PVAccount;
class PVError;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The support form ("Nous écrire"): a subject, the address to answer to (the account's when
// signed in), a message and at most one file of 4 MB, sent in one request to the remote service,
// which says in its reply whether it forwarded the message by e-mail. A window-modal dialog on
// the sheets' background, 520 × 540 while the fields show, 320 high once the message is accepted.
//
// "Annuler" (Escape) or, once sent, "Fermer" closes it (reject); the presenter lowers its state
// when it closes. "Envoyer" (Return) is enabled by peutEnvoyer; nothing else is disabled during a
// send. Closing does not stop a send: the request runs to its end and its reply is dropped when
// the form no longer exists. Each form starts empty. Main thread only.
class FormulaireAide : public QDialog {
    Q_OBJECT
public:
    using SujetAide = ::SujetAide;

    // Asks the user for the file to join; none when cancelled.
    using SelecteurDeFichier = std::function<std::optional<QString>(QWidget* parent)>;

    static constexpr int largeur = 520;
    static constexpr int hauteur = 540;
    static constexpr int hauteurEnvoye = 320;

    FormulaireAide(AppSettings& settings, PVAccount& compte, QWidget* parent = nullptr);
    ~FormulaireAide() override;

    // View state.
    [[nodiscard]] SujetAide sujet() const { return sujet_; }
    [[nodiscard]] const QString& email() const { return email_; }
    [[nodiscard]] const QString& message() const { return message_; }
    [[nodiscard]] const std::optional<PieceJointe>& piece() const { return piece_; }
    [[nodiscard]] bool envoi() const { return envoi_; }
    [[nodiscard]] const std::optional<QString>& erreur() const { return erreur_; }
    [[nodiscard]] bool envoye() const { return envoye_; }
    [[nodiscard]] bool remisAuCourrier() const { return remisAuCourrier_; }

    [[nodiscard]] bool emailValide() const;
    [[nodiscard]] bool peutEnvoyer() const;

    // "Choisir un fichier…": the file chosen is read (PiecesJointes::lire); a file too large
    // leaves the attachment as it was and warns, an unreadable one or a cancel changes nothing.
    void choisirFichier();
    // "Envoyer": the request leaves at once on a worker; the form learns its outcome later.
    void envoyer();
    // The way the file is chosen (the system's open dialog by default).
    void setSelecteurDeFichier(SelecteurDeFichier selecteur);

    // "Pictavo <version> · <the system's name and version>".
    [[nodiscard]] static QString contexteDuMessage();
    // The program's version ("1.0" when it has none).
    [[nodiscard]] static QString versionCourte();
    // The reply's "envoye" when it is a Bool; true otherwise.
    [[nodiscard]] static bool remisAuCourrierDe(const QJsonObject& reponse);
    // The sends of every form whose reply has not come back yet.
    [[nodiscard]] static int envoisEnCours();

    // The widgets, for the tests.
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QScrollArea* champs() const { return champs_; }
    [[nodiscard]] MenuDeroulant* menuDuSujet() const { return menuDuSujet_; }
    // The address row shown: the account's address, or the field and its hint.
    [[nodiscard]] LabeledField* champAdresse() const { return connecte ? champAdresseDuCompte_ : champAdresse_; }
    [[nodiscard]] QLineEdit* saisieEmail() const { return saisieEmail_; }
    [[nodiscard]] QLabel* emailDuCompte() const { return emailDuCompte_; }
    [[nodiscard]] QPlainTextEdit* saisieMessage() const { return saisieMessage_; }
    [[nodiscard]] QPushButton* boutonFichier() const { return boutonFichier_; }
    [[nodiscard]] QLabel* texteDeLaPiece() const { return texteDeLaPiece_; }
    [[nodiscard]] QToolButton* boutonRetirer() const { return boutonRetirer_; }
    [[nodiscard]] NoteASymbole* avertissement() const { return avertissement_; }
    [[nodiscard]] QWidget* confirmation() const { return confirmation_; }
    [[nodiscard]] QLabel* titreDeConfirmation() const { return titreDeConfirmation_; }
    [[nodiscard]] QLabel* texteDeConfirmation() const { return texteDeConfirmation_; }
    [[nodiscard]] QPushButton* boutonFermer() const { return boutonFermer_; }
    [[nodiscard]] QPushButton* boutonEnvoyer() const { return boutonEnvoyer_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void construire();
    // Shows the state: the rows that depend on it, the button states, the size.
    void actualiser();
    void recevoir(const QJsonObject& reponse);
    void echouer(const PVError& erreur);
    // The address sent and shown: the account's when signed in, the typed one otherwise.
    [[nodiscard]] QString adresse() const;

    AppSettings& settings;
    PVAccount& compte;
    SelecteurDeFichier selecteur;

    SujetAide sujet_ = SujetAide::probleme;
    QString email_;
    QString message_;
    std::optional<PieceJointe> piece_;
    bool envoi_ = false;
    std::optional<QString> erreur_;
    bool envoye_ = false;
    bool remisAuCourrier_ = true;
    bool connecte = false;

    QLabel* titre_ = nullptr;
    QScrollArea* champs_ = nullptr;
    MenuDeroulant* menuDuSujet_ = nullptr;
    LabeledField* champAdresse_ = nullptr;
    LabeledField* champAdresseDuCompte_ = nullptr;
    QLineEdit* saisieEmail_ = nullptr;
    QLabel* emailDuCompte_ = nullptr;
    QPlainTextEdit* saisieMessage_ = nullptr;
    QPushButton* boutonFichier_ = nullptr;
    QLabel* texteDeLaPiece_ = nullptr;
    QToolButton* boutonRetirer_ = nullptr;
    NoteASymbole* avertissement_ = nullptr;
    QWidget* confirmation_ = nullptr;
    QLabel* titreDeConfirmation_ = nullptr;
    QLabel* texteDeConfirmation_ = nullptr;
    QPushButton* boutonFermer_ = nullptr;
    QPushButton* boutonEnvoyer_ = nullptr;
};
