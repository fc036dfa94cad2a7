// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Ouverture/Desinstallation.h"
#include "Views/Settings/GroupeDeReglages.h"
#include "platform/Trash/Trash.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ModelContext;
class PVAccount;
class QLabel;
class QMessageBox;
class QPushButton;
class RangementDeSecrets;
class ServeursDEnvoi;
class UserDefaults;

// The "Désinstallation" group of the Interface tab: moves the application's own data to the Trash
// (the plan of Desinstallation::plan), signs out, erases the servers and their secrets and the
// preferences, says what happened, and ends the application. The user's photos stay where they are.
// Refused while a job runs (analysis, translation, send, or a window-modal dialog of the main
// window); before it acts it warns about the analysed photos not yet written into their files.
class SectionDesinstallation : public GroupeDeReglages {
    Q_OBJECT
public:
    // What the uninstall works on; the settings window passes the application's own.
    struct Entrees {
        PVAccount& compte;
        RangementDeSecrets& trousseauDuJeton; // where the session token is deleted when no one is signed in
        ModelContext& contexte;               // the main context of the library
        ServeursDEnvoi& serveurs;
        UserDefaults& preferences;
        // The store opened by this start (emplacementOuvertDeLaBibliotheque); empty: nothing is done.
        QString emplacementDeLaBibliotheque;
        QString identifiant = QStringLiteral("com.pictavo.Pictavo");
        Desinstallation::DossiersDeLUtilisateur dossiers = Desinstallation::DossiersDeLUtilisateur::courants();
        QString application = Desinstallation::applicationCourante();
        std::function<Trash::MiseALaCorbeille(const QString&)> mettreALaCorbeille = Trash::mettre;
        // Ends the application with this status (QCoreApplication::exit unless given).
        std::function<void(int)> quitter = {};
    };

    explicit SectionDesinstallation(Entrees entrees, QWidget* parent = nullptr);
    ~SectionDesinstallation() override;

    // "Désinstaller…": refuses (alerteOccupe) or asks (confirmation).
    void demander();

    // Every text of the section in the interface language of the moment.
    void retraduire();

    [[nodiscard]] QPushButton* bouton() const { return bouton_; }
    [[nodiscard]] QMessageBox* alerteOccupe() const;
    [[nodiscard]] QMessageBox* confirmation() const;
    [[nodiscard]] QMessageBox* resultat() const;
    // Analysed photos not yet written, counted at the last press.
    [[nodiscard]] qsizetype nonEcrites() const { return nonEcrites_; }

    // The message of the confirmation for this count, in the interface language.
    [[nodiscard]] static QString messageDeConfirmation(qsizetype nonEcrites);
    // The text of the result: the lines joined by an empty line.
    [[nodiscard]] static QString texteDuResultat(
        const std::optional<QString>& applicationRestante, const QStringList& refuses);

private:
    void desinstaller();

    Entrees entrees;
    QPushButton* bouton_;
    QLabel* nom_;
    QLabel* explication_;
    qsizetype nonEcrites_ = 0;
    QPointer<QMessageBox> occupe;
    QPointer<QMessageBox> demande;
    QPointer<QMessageBox> resultat_;
    struct Course;
    std::unique_ptr<Course> course;
};
