// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>

// The notices at the end of a long job, through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). A notice goes out only while the
// application is not active, and only for a program that has a desktop entry name
// (QGuiApplication::desktopFileName), which the notification names as its sender. The call does
// not wait for the service; a missing service or a refusal is silent. Main thread.
class NotificationsDuBureau {
public:
    // The application's notices: the session bus, active when the application's state is
    // Qt::ApplicationActive.
    static NotificationsDuBureau& shared();

    NotificationsDuBureau(QDBusConnection bus, std::function<bool()> applicationActive);

    // Nothing is asked: the desktop needs no permission for notifications. The job size is taken
    // so that the callers read as on every platform.
    void demanderAutorisation(int nombreDePhotos) const;

    // Posts the notification: title as summary, message as body, the "complete" sound of the sound
    // theme, delivered at once, with the hint "x-pictavo-identifiant" = identifiant(now). Nothing
    // while the application is active or without a desktop entry name.
    void notifier(const QString& titre, const QString& message) const;

    // "lot-" followed by the seconds since 1970, with their fraction, in the shortest form that
    // reads back to the same double.
    [[nodiscard]] static QString identifiant(double secondesDepuis1970);

private:
    QDBusConnection bus;
    std::function<bool()> applicationActive;
};

// The application-wide calls of the job-end notices (NotificationsDuBureau::shared()).
void demanderAutorisationNotifications(int nombreDePhotos);
void notifierFinDeTravail(const QString& titre, const QString& message);
