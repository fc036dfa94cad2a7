// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusPriveDeTest.h"

#include <QDBusConnectionInterface>

using namespace Qt::StringLiterals;

BusPriveDeTest::BusPriveDeTest()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps the address of the desktop's own bus out of the session's environment.
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    session.setProcessEnvironment(env);
    // Prints the bus address, then waits on its input: closing it ends the session.
    session.start(u"dbus-run-session"_s,
        {u"--"_s, u"sh"_s, u"-c"_s, u"echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null"_s});
    if (!session.waitForStarted(60000)) {
        erreur_ = u"dbus-run-session does not start: "_s + session.errorString();
        return;
    }
    // Output can arrive in pieces, so the wait is repeated until a whole line is there.
    while (!session.canReadLine()) {
        if (!session.waitForReadyRead(30000)) {
            erreur_ = u"no session bus came up: "_s + QString::fromLocal8Bit(session.readAllStandardError());
            return;
        }
    }
    adresse = QString::fromLocal8Bit(session.readLine()).trimmed();
}

BusPriveDeTest::~BusPriveDeTest()
{
    for (const QString& nom : std::as_const(noms))
        QDBusConnection::disconnectFromBus(nom);
    // The end of input makes cat exit, and the session with it; kill is for a session that does
    // not follow.
    session.closeWriteChannel();
    if (!session.waitForFinished(60000))
        session.kill();
}

QDBusConnection BusPriveDeTest::connexion(const QString& nom)
{
    noms.append(nom);
    return QDBusConnection::connectToBus(adresse, nom);
}

ServiceDeNotificationsDeTest::ServiceDeNotificationsDeTest(QDBusConnection b) : bus(std::move(b))
{
    // The name is requested only once the object is in place.
    pret_ = bus.registerObject(u"/org/freedesktop/Notifications"_s, this, QDBusConnection::ExportScriptableSlots)
        && bus.registerService(u"org.freedesktop.Notifications"_s);
}

uint ServiceDeNotificationsDeTest::Notify(const QString& app_name, uint, const QString& app_icon,
    const QString& summary, const QString& body, const QStringList&, const QVariantMap& hints, int expire_timeout)
{
    recues.append({app_name, app_icon, summary, body, hints, expire_timeout});
    // The size after the append serves as the identifier: 1 for the first notification, 2 for the
    // second, never 0.
    return uint(recues.size());
}

EcouteDuLanceur::EcouteDuLanceur(QDBusConnection bus)
{
    // The empty service and path match any sender and any object.
    pret_ = bus.connect(
        {}, {}, u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s, this, SLOT(Update(QString, QVariantMap)));
}

void EcouteDuLanceur::Update(const QString& application, const QVariantMap& proprietes)
{
    mises.append({application, proprietes});
}

#include "moc_BusPriveDeTest.cpp"
