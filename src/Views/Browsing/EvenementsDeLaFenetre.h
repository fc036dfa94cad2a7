// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/LibraryFilter.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AccrocheFenetre;
class QKeyEvent;
class QWidget;

// The window whose Delete key the monitor watches: the main window, as last hooked. Main thread.
extern QPointer<QWidget> fenetreSurveillee;

// The main window's events turned into signals: a change of its filter, the Delete key pressed in
// it (through the one process-wide monitor), and the application becoming active again. It
// places a window hook in the content it is given; the hook records the content's window as the
// watched window and as the main window (fenetrePrincipale), and installs the Delete-key monitor
// the first time. Main thread only.
class EvenementsDeLaFenetre : public QObject {
    Q_OBJECT
public:
    explicit EvenementsDeLaFenetre(QWidget* contenu, QObject* parent = nullptr);

    // The main window's filter; a change (by value, not the first one) emits filtreChange.
    void setFiltre(const std::optional<LibraryFilter>& filtre);

    [[nodiscard]] AccrocheFenetre* accroche() const { return accroche_; }

    // While it answers true the Delete key is dropped: toucheSupprimer is not emitted (the
    // tutorial's demo photos must not be removed).
    void setToucheSupprimerSuspendue(std::function<bool()> suspendue);

    // The hook's action: records the window and installs the monitor once per process.
    static void accrocherFenetre(QWidget* fenetre);
    // Whether the monitor is installed (it never goes).
    [[nodiscard]] static bool moniteurInstalle();
    // The monitor's test of a key press aimed at `cible`: true when it is the Delete key of the
    // watched window outside any text (the notification is then posted and the key consumed).
    static bool surveillerToucheSupprimer(const QKeyEvent& evenement, QObject* cible);

Q_SIGNALS:
    void filtreChange();
    void toucheSupprimer();
    void retourDansLApp();

private:
    AccrocheFenetre* accroche_ = nullptr;
    std::optional<std::optional<LibraryFilter>> filtre;
    std::function<bool()> toucheSuspendue;
};
