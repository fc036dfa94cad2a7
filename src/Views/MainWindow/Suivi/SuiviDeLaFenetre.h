// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/Suivi/TravauxDuDemarrage.h"
#include "platform/Threads/TachePrincipale.h"

#include <QObject>

#include <memory>
#include <optional>

class AppSettings;
class BadgeDesTravaux;
class Horloge;
class ModelContext;
class PVAccount;
class QUndoStack;
class QWidget;
class RenommagesDeLaFenetre;
class RootView;
class SuiviDesFichiers;
class SuiviDuPanneau;

// What the main window does later than the change that calls for it, or outside its widgets: the
// photos kept in step with their files, the inspector's follow-up of the selection, the launcher
// badge, the renames, and the start-up chores, started the first time `contenu` is shown and
// cancelled with this object. A child of the window's content. Main thread.
class SuiviDeLaFenetre : public QObject {
    Q_OBJECT
public:
    SuiviDeLaFenetre(QWidget& contenu, RootView& etat, ModelContext& contexte, AppSettings& settings, PVAccount& compte,
        QUndoStack* annulations, Horloge& horloge);
    ~SuiviDeLaFenetre() override;

    [[nodiscard]] SuiviDesFichiers& fichiers() const { return *fichiers_; }
    [[nodiscard]] SuiviDuPanneau& panneau() const { return *panneau_; }
    [[nodiscard]] BadgeDesTravaux& badge() const { return *badge_; }
    [[nodiscard]] RenommagesDeLaFenetre& renommages() const { return *renommages_; }
    // The start-up chores; their steps may be replaced before the content is first shown.
    [[nodiscard]] TravauxDuDemarrage& travaux() { return travaux_; }
    // Whether the start-up chores were started, and have ended.
    [[nodiscard]] bool demarrageLance() const { return demarrage.has_value(); }
    [[nodiscard]] bool demarrageTermine() const { return demarrage && demarrage->estFinie(); }

    // The application became active again: the files are checked, unless that was turned off.
    void retourDansLApp();
    // For a window over photos whose files are not on disk and with no service to answer (tests,
    // benchmarks): the start-up chores do nothing and coming back checks no file. Call it before
    // the content is first shown.
    void sansCorvees();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The start-up chores, once the content is shown and the library's photo list has come.
    void demarrerLesCorvees();

    QWidget& contenu;
    SuiviDesFichiers* fichiers_;
    SuiviDuPanneau* panneau_;
    BadgeDesTravaux* badge_;
    RenommagesDeLaFenetre* renommages_;
    TravauxDuDemarrage travaux_;
    std::optional<TachePrincipale<void>> demarrage;
    bool controleAuRetour = true;
};
