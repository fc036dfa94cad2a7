// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/TachePrincipale.h"

#include <QDialog>

#include <functional>
#include <optional>

class AppSettings;
class PVAccount;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;

// The welcome, a sheet of the main window 480 wide: the application's symbol and thanks, the
// credits offered at account creation to a user who has no account (with "Créer mon compte"),
// the interface language and the theme as segmented pickers bound to the settings, and
// "Commencer" (the Return key). When it comes on screen without a known offer it reads the offer
// once; the notice follows the account. Its texts follow the interface language, the language
// names excepted. Main thread only.
class FenetreDeBienvenue : public QDialog {
    Q_OBJECT
public:
    FenetreDeBienvenue(AppSettings& settings, PVAccount& compte, std::function<void()> onCompte,
        std::function<void()> onFermer, QWidget* parent = nullptr);
    ~FenetreDeBienvenue() override;

    [[nodiscard]] QWidget* avis() const { return avis_; }
    [[nodiscard]] QLabel* phraseDesCredits() const { return phrase; }
    [[nodiscard]] QPushButton* creerMonCompte() const { return compte_; }
    [[nodiscard]] QPushButton* commencer() const { return commencer_; }
    [[nodiscard]] QButtonGroup* langues() const { return langues_; }
    [[nodiscard]] QButtonGroup* themes() const { return themes_; }

protected:
    void showEvent(QShowEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void retraduire();
    void suivreLAvis();

    AppSettings& settings;
    PVAccount& compte;
    QLabel* titre;
    QLabel* merci;
    QWidget* avis_;
    QLabel* phrase;
    QLabel* explication;
    QPushButton* compte_;
    QLabel* titreDesLangues;
    QButtonGroup* langues_;
    QLabel* titreDuTheme;
    QButtonGroup* themes_;
    QLabel* note;
    QPushButton* commencer_;
    std::optional<TachePrincipale<void>> chargementDeLOffre;
};
