// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bureau/NotificationsDuBureau.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {
// Posts desktop notifications over D-Bus for finished jobs, unless the application is active. The
// free functions go through one shared instance on the session bus, whose activity test is
// applicationActiveSelonQt; the constructor takes both the bus and the test, so another pair can
// be supplied.
const QString service = u"org.freedesktop.Notifications"_s;
const QString chemin = u"/org/freedesktop/Notifications"_s;

bool applicationActiveSelonQt()
{
    // Under a plain QCoreApplication, or with no application object, the cast gives null and the
    // program counts as inactive, so notices are not held back.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
        && QGuiApplication::applicationState() == Qt::ApplicationActive;
}
} // namespace

NotificationsDuBureau& NotificationsDuBureau::shared()
{
    static NotificationsDuBureau notifications(QDBusConnection::sessionBus(), applicationActiveSelonQt);
    return notifications;
}

NotificationsDuBureau::NotificationsDuBureau(QDBusConnection b, std::function<bool()> active)
    : bus(std::move(b)), applicationActive(std::move(active))
{
}

void NotificationsDuBureau::demanderAutorisation(int) const {}

QString NotificationsDuBureau::identifiant(double secondes)
{
    // For example, 1.5 gives "lot-1.5".
    return u"lot-"_s + QString::number(secondes, 'g', QLocale::FloatingPointShortest);
}

void NotificationsDuBureau::notifier(const QString& titre, const QString& message) const
{
    // An empty function counts as not active, and the notice goes on.
    if (applicationActive && applicationActive())
        return;
    const QString entree = QGuiApplication::desktopFileName();
    if (entree.isEmpty() || !bus.isConnected())
        return;
    // Dividing by a double keeps the milliseconds: 1500 gives 1.5.
    const double secondes = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    QVariantMap indications{
        {u"desktop-entry"_s, entree},
        {u"sound-name"_s, u"complete"_s},
        {u"x-pictavo-identifiant"_s, identifiant(secondes)},
    };
    QString application = QCoreApplication::applicationName();
    // The display name belongs to QGuiApplication; other programs keep the plain application name.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        application = QGuiApplication::applicationDisplayName();
    // Qt derives the D-Bus signature from the C++ argument types, so uint(0) and the int -1 must
    // keep theirs. A replaces_id of 0 asks for a new notification instead of replacing an earlier
    // one.
    QDBusMessage appel = QDBusMessage::createMethodCall(service, chemin, service, u"Notify"_s);
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // server's default).
    appel << application << uint(0) << entree << titre << message << QStringList() << indications << -1;
    (void)bus.asyncCall(appel);
}

void demanderAutorisationNotifications(int nombreDePhotos)
{
    NotificationsDuBureau::shared().demanderAutorisation(nombreDePhotos);
}

void notifierFinDeTravail(const QString& titre, const QString& message)
{
    NotificationsDuBureau::shared().notifier(titre, message);
}
