// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"

#include <QList>
#include <QWidget>

#include <optional>

class AppSettings;
class PVAccount;
class QTabWidget;

// The identifier of the main window, which the settings window opens when it is not on screen.
inline const QString identifiantDeLaFenetrePrincipale = QStringLiteral("principale");

// The height of the settings window's content for a screen whose available area is
// `hauteurVisible` points high: that height less 200, rounded to the nearest point (halves away
// from zero), kept between 540 and 880; 540 without a screen.
[[nodiscard]] int hauteurDesReglages(std::optional<double> hauteurVisible);
// The same for the screen of the main window (the first window with a tool bar), else the primary
// screen.
[[nodiscard]] int hauteurDesReglages();

// Whether one of these windows is visible and has a tool bar (the main window does).
[[nodiscard]] bool uneFenetreAvecBarreEstVisible(const QList<QWidget*>& fenetres);

// The settings window ("settings"), titled "Réglages": a tab view over the five pages, 760 points
// wide and hauteurDesReglages() high (less where the available area of its screen is smaller: the
// pages scroll), on the palette's surface colour. Escape and Ctrl+W close it. It opens on the account tab
// or on the tab another window asked for through AppSettings' ongletReglagesDemande: the request
// is taken when the window comes on screen and at once at each change while it is on screen, then
// set back to none; a tag no tab carries is taken and changes nothing. Each time it comes on screen
// without a visible window that has a tool bar, it opens the main window through `ouvrir`. A change
// of interface language retitles the tabs and makes the page shown anew at once, the other pages one
// a turn once the change has settled, after the main window's own retranslation (at once when their
// tab is chosen first), save a page that retitles itself in place (pageQuiSeRetraduit); the selected
// tab stays. Its first arrival in a
// window records the window (fenetreDesReglages) and places it over its parent (placerReglages).
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeur = 760;
    // How long after a change of language the hidden pages wait before they are made again.
    static constexpr int attenteApresUnChangementMs = 300;

    // `pageInterface` makes the Interface tab's page (AppearanceSettings) each time the pages are built.
    SettingsView(AppSettings& settings, PVAccount& compte, OuvrirUneFenetre ouvrir,
        std::function<QWidget*()> pageInterface = {}, QWidget* parent = nullptr);
    ~SettingsView() override;

    // The tag of the selected tab.
    [[nodiscard]] int onglet() const { return onglet_; }
    [[nodiscard]] QTabWidget* onglets() const { return onglets_; }
    // The page of a tab, made now if it is still to be made; none for a tag no tab carries.
    [[nodiscard]] QWidget* page(int tag);

protected:
    void showEvent(QShowEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    // Tab goes through the window as the screen reads (OrdreDeLecture): the tabs, then the page.
    bool focusNextPrevChild(bool suivant) override;

private:
    void construireLesPages();
    void consommerLaDemande();
    void colorerLesSymboles();
    // Makes the page at `index` again in the interface language if it is still to be made.
    void refaireLaPage(int index);
    // Makes the first page still to be made once the loop has rendered, then the next, one a turn.
    void refaireLaSuiteApresLeRendu();
    // The same once a change of language has settled: attenteApresUnChangementMs after the last one.
    void refaireLaSuiteApresLeChangement();

    AppSettings& settings;
    PVAccount& compte;
    OuvrirUneFenetre ouvrir;
    std::function<QWidget*()> pageInterface;
    int onglet_ = 0;
    std::optional<LangueInterface> langueDesPages;
    QTabWidget* onglets_ = nullptr;
    // The indexes of the pages still to be made: those in the former language, and at the opening
    // the pages not shown (made one a turn once the window is painted).
    QList<int> pagesARefaire;
    quint64 changementsDeLangue = 0;
    bool changementQuiSePose = false;
    bool remplacementEnCours = false;
};
