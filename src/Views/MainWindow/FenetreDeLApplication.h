// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/ChoixSansEnregistrer.h"
#include "Views/MainWindow/FenetrePrincipale.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class AppSettings;
class BarreDesMenus;
class Bibliotheque;
class MisesAJour;
class ModelContext;
class PVAccount;
class PresenterBienvenue;
class PublicationDesActions;
class QMessageBox;
class QScrollArea;
class QToolBar;
class TutorielOverlay;
struct DemoDesApercus;
struct EnvironnementDesApercus;
class QWidget;

// The main window "principale": a window titled "Pictavo" (never translated), at least
// 1100 × 700 where the available area of its screen holds that (else at least that area, the
// content scrolling), with the menu bar, the main window's content (FenetrePrincipale) in its middle and
// the welcome presenter beside it. A change of interface language retranslates the window in
// place and empties its transient state (apresChangementDeLangue); the content, its state and the
// objects that run work stay. A language chosen in the settings window in front shows there first:
// the views are retranslated on a pass of their own once the loop has done that window's part, and
// painted on the pass after, so that the two windows are not retranslated and painted in one long
// pass. Main thread only.
class FenetreDeLApplication : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int largeurMinimale = 1100;
    static constexpr int hauteurMinimale = 700;

    FenetreDeLApplication(EnvironnementDeLaFenetre environnement, MisesAJour& misesAJour, QWidget* parent = nullptr);
    ~FenetreDeLApplication() override;

    [[nodiscard]] FenetrePrincipale& contenu() const { return *contenu_; }
    [[nodiscard]] BarreDesMenus& menus() const { return *menus_; }
    // Where the content publishes its command records for the menus (and the toolbar).
    [[nodiscard]] PublicationDesActions& publication() const { return *publication_; }
    [[nodiscard]] PresenterBienvenue& bienvenue() const { return *bienvenue_; }

    // Puts a toolbar at the top of the window; the window takes it.
    void ajouterBarreDOutils(QToolBar* barre);
    // The tutorial over the content, and the demo library its window previews show.
    [[nodiscard]] TutorielOverlay& tutoriel() const;
    void setDemoDuTutoriel(std::function<DemoDesApercus()> demo);
    // The maker of the settings' Interface page, for the tutorial's preview of that page.
    void setPageInterface(std::function<QWidget*()> page);
    // Tells whether the export sheet's write runs, so that a change of language leaves it open.
    void setEcritureEnCours(std::function<bool()> enCours) { ecritureEnCours = std::move(enCours); }

    // The explanation shown when a close or a quit was refused (an import runs); none otherwise.
    [[nodiscard]] QMessageBox* explicationDuRefus() const;
    // The desktop session ends while the changes of `photos` photos could not be saved: the
    // question a quit asks then, answered before the call returns (in a loop of its own). Losing
    // the changes is then agreed for the close that follows.
    ChoixSansEnregistrer demanderAvantLaFinDeLaSession(qsizetype photos);

protected:
    bool event(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    bool nativeEvent(const QByteArray& type, void* message, qintptr* resultat) override;
    // Tab goes through the window as the screen reads: the bar left to right, the left column, the
    // grid's pane (its banners, the grid, the grid's bar), then the inspector from the top.
    bool focusNextPrevChild(bool suivant) override;

private:
    enum class Fin : std::uint8_t { aucune, fermer, quitter };
    // While an import runs, the window neither closes nor lets the program quit: it says why and
    // offers to stop the import, after which the close or the quit goes on. True when refused.
    bool refuserPendantLImport(Fin fin);
    // While the library holds changes it could not save, the window saves once more before it
    // closes or lets the program quit; when that fails too, it asks whether to try again, to quit
    // and lose them, or to stay. True when refused.
    bool refuserSansEnregistrer(Fin fin);
    // That question, over the sheet that holds the window if one does; its buttons by answer.
    QMessageBox* questionSansEnregistrer(qsizetype photos, std::map<QObject*, ChoixSansEnregistrer>& reponses);
    // The close or the quit asked for, asked again.
    void finir(Fin fin);
    void quandLaLangueChange();
    // The window's views told of the interface language of the moment, if they are still to be.
    void retraduire();
    // Runs `travail` on the pass after the one the loop is in, once that one has gone to wait.
    void auPassageSuivant(std::function<void()> travail);
    // The least size for the screen the window is on, and the size kept inside its area.
    void ajusterALEcran();

    AppSettings& settings;
    PublicationDesActions* publication_;
    FenetrePrincipale* contenu_;
    QScrollArea* defilement_;
    bool ecranSuivi = false;
    BarreDesMenus* menus_;
    QToolBar* barre_ = nullptr;
    QPointer<TutorielOverlay> tutoriel_;
    std::unique_ptr<EnvironnementDesApercus> apercus_;
    PresenterBienvenue* bienvenue_;
    std::function<bool()> ecritureEnCours;
    std::optional<int> langueVue;
    // The views' retranslation is asked for and still to run; the change the window sends itself.
    bool retraductionDemandee = false;
    bool retraductionEnCours = false;
    Fin apresLImport = Fin::aucune;
    QPointer<QWidget> explication_;
    ModelContext& contexte;
    // The user chose to quit without the changes the library could not save.
    bool pertesAcceptees = false;
    QPointer<QMessageBox> question_;
};

// The program's main window over the standard user defaults, the user's tags and the system
// clock. Its open-window action brings the main window forward ("principale") or opens the
// settings window ("settings", with all five pages) over it, or brings it forward when it is open.
// `erreurDOuverture`: the failure of the library's store at this start, if any; `emplacement`: the
// store file this start opened, which the uninstall of the Interface page moves to the Trash.
[[nodiscard]] QWidget* nouvelleFenetrePrincipale(Bibliotheque& bibliotheque, ModelContext& contexte,
    AppSettings& settings, PVAccount& compte, MisesAJour& misesAJour, const std::optional<EchecDOuverture>& erreurDOuverture,
    const std::optional<QString>& emplacement = std::nullopt);
