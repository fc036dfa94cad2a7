// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"
#include "Views/Settings/SectionDesinstallation.h"

#include <QLineEdit>
#include <QScrollArea>

#include <functional>

class AppSettings;
class MenuDeroulant;
class MisesAJour;
class QRadioButton;
class ReglagesMisesAJour;

// A default-value field of the Interface tab: 220 points wide in the kit's field style (radius 6).
// Every keystroke writes the setting; the notice ValeursParDefautChangees goes out when the user
// presses Return, when the keyboard focus moves to another widget of the window, and when the
// field leaves the screen (another tab, the window closed). Gaining focus posts nothing.
class ChampValeurParDefaut : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int largeur = 220;
    ChampValeurParDefaut(
        QString texte, const QString& invite, std::function<void(const QString&)> ecrire, QWidget* parent = nullptr);

    [[nodiscard]] bool actif() const { return hasFocus(); }

protected:
    void focusOutEvent(QFocusEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    bool montre = false;
};

// The "Interface" tab of the settings window: the interface language and the theme, the four
// default credit values, the update settings, the uninstall section and the version. Its controls
// write the settings at once and follow them when they change elsewhere; a change of the interface
// language rebuilds the tab in it.
class AppearanceSettings : public QScrollArea {
    Q_OBJECT
public:
    AppearanceSettings(AppSettings& settings, MisesAJour& misesAJour, SectionDesinstallation::Entrees desinstallation,
        QWidget* parent = nullptr);

    // The groups, in order ("Interface", "Valeurs par défaut", updates, uninstall, "À propos").
    [[nodiscard]] QList<GroupeDeReglages*> groupes() const;
    [[nodiscard]] MenuDeroulant* menuDeLangue() const { return langue_; }
    // "Automatique (système)", "Clair", "Sombre".
    [[nodiscard]] QList<QRadioButton*> themes() const { return themes_; }
    // "Auteur", "Crédit", "Source", "Copyright".
    [[nodiscard]] QList<ChampValeurParDefaut*> champs() const { return champs_; }
    [[nodiscard]] ReglagesMisesAJour* reglagesMisesAJour() const { return misesAJour_; }
    [[nodiscard]] SectionDesinstallation* desinstallation() const { return desinstallation_; }

private:
    void construire();

    AppSettings& settings;
    MisesAJour& misesAJour;
    SectionDesinstallation::Entrees entreesDeDesinstallation;
    LangueInterface langueConstruite{};
    MenuDeroulant* langue_ = nullptr;
    QList<QRadioButton*> themes_;
    QList<ChampValeurParDefaut*> champs_;
    ReglagesMisesAJour* misesAJour_ = nullptr;
    SectionDesinstallation* desinstallation_ = nullptr;
};
