// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"
#include "Views/Settings/SectionDesinstallation.h"

#include <QLineEdit>
#include <QScrollArea>

#include <array>
#include <functional>
#include <vector>

class AppSettings;
class MenuDeroulant;
class MisesAJour;
class QRadioButton;
class ReglagesMisesAJour;

// A default-value field of the Interface tab: 220 points wide in the kit's field style (radius 6).
// Every keystroke writes the setting through `ecrire`; `conclure` runs when the user presses
// Return, when the keyboard focus moves to another widget of the window, and when the field leaves
// the screen (another tab, the window closed). Gaining focus runs nothing.
class ChampValeurParDefaut : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int largeur = 220;
    ChampValeurParDefaut(QString texte, const QString& invite, std::function<void(const QString&)> ecrire,
        std::function<void()> conclure, QWidget* parent = nullptr);

    [[nodiscard]] bool actif() const { return hasFocus(); }
    // Runs `conclure` no more: its tab is going.
    void detacher() { conclure = nullptr; }

protected:
    void focusOutEvent(QFocusEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    std::function<void()> conclure;
};

// The "Interface" tab of the settings window: the interface language and the theme, the four
// default credit values, the update settings, the uninstall section and the version. Its controls
// write the settings at once and follow them when they change elsewhere; a change of the interface
// language retitles the tab in place (the same controls, their values and the keyboard's place).
// The notice ValeursParDefautChangees goes out when a field is left (see ChampValeurParDefaut) and
// the four default texts differ from those of the last notice, or from those the tab opened with:
// leaving a field where nothing was typed, or where the text was typed back to what it was, fills
// no photo again.
class AppearanceSettings : public QScrollArea {
    Q_OBJECT
public:
    AppearanceSettings(AppSettings& settings, MisesAJour& misesAJour, SectionDesinstallation::Entrees desinstallation,
        QWidget* parent = nullptr);
    // Posts a change typed and not yet announced; the fields, deleted after, run nothing more.
    ~AppearanceSettings() override;

    // The groups, in order ("Interface", "Valeurs par défaut", updates, uninstall, "À propos").
    [[nodiscard]] QList<GroupeDeReglages*> groupes() const;
    [[nodiscard]] MenuDeroulant* menuDeLangue() const { return langue_; }
    // "Automatique (système)", "Clair", "Sombre".
    [[nodiscard]] QList<QRadioButton*> themes() const { return themes_; }
    // "Auteur", "Crédit", "Source", "Copyright".
    [[nodiscard]] QList<ChampValeurParDefaut*> champs() const { return champs_; }
    [[nodiscard]] ReglagesMisesAJour* reglagesMisesAJour() const { return misesAJour_; }
    [[nodiscard]] SectionDesinstallation* desinstallation() const { return desinstallation_; }

    // Posts, once, a default text typed in any Interface tab and not announced yet: the field may
    // still hold the keyboard when the program quits or the session ends, before the final save.
    static void annoncerPartout();

private:
    void construire();
    // Every text of the tab in the interface language of the moment.
    void retraduire();
    // Posts ValeursParDefautChangees when a default text changed since the last notice.
    void annoncerLesValeursChangees();
    // The tabs that exist (main thread only).
    static QList<AppearanceSettings*>& ouvertes();

    AppSettings& settings;
    MisesAJour& misesAJour;
    SectionDesinstallation::Entrees entreesDeDesinstallation;
    LangueInterface langueConstruite{};
    // What sets each text of the tab again in a new language.
    std::vector<std::function<void()>> retraductions;
    MenuDeroulant* langue_ = nullptr;
    QList<QRadioButton*> themes_;
    QList<ChampValeurParDefaut*> champs_;
    // The four default texts as the last notice (or the opening of the tab, or a change made
    // elsewhere, which posts its own) left them.
    std::array<QString, 4> annoncees;
    ReglagesMisesAJour* misesAJour_ = nullptr;
    SectionDesinstallation* desinstallation_ = nullptr;
};
