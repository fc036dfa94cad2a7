// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

// The count of photos left in running jobs on the application's launcher icon, through the
// launcher entry interface (the signal com.canonical.Unity.LauncherEntry.Update on the session
// bus, read by the docks and panels that show counts). The badge is named by the desktop entry
// (QGuiApplication::desktopFileName); without one nothing is sent. Main thread.
class BadgeDuLanceur {
public:
    static BadgeDuLanceur& shared();
    explicit BadgeDuLanceur(QDBusConnection bus);

    // Shows the count when above 0, else no badge. A count equal to the one shown, or no badge
    // while none is shown, sends nothing.
    void afficher(qint64 nombre);

    // The count the launcher was last told to show; none without a badge.
    [[nodiscard]] std::optional<qint64> affiche() const { return affiche_; }

private:
    QDBusConnection bus;
    std::optional<qint64> affiche_;
};

// The application's badge (BadgeDuLanceur::shared()).
void afficherBadgeDuDock(qint64 nombre);
