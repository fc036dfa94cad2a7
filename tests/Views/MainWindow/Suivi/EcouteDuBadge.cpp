// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/EcouteDuBadge.h"

#include <QProcessEnvironment>

using namespace Qt::Literals::StringLiterals;

// Starts a private session bus in a child process, reads its address from the child's first line,
// and stores the properties of each Update signal heard there. If any step fails, `pret` stays
// false, so check it before using the connection.
EcouteDuBadge::EcouteDuBadge()
{
    auto env = QProcessEnvironment::systemEnvironment();
    // Without the inherited address, the shell cannot echo the surrounding session's bus.
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    session.setProcessEnvironment(env);
    // The bus lives as long as its command, and cat runs until its input closes.
    session.start(u"dbus-run-session"_s,
        {u"--"_s, u"sh"_s, u"-c"_s, u"echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null"_s});
    if (!session.waitForStarted(60000))
        return;
    // Data may arrive before the line is complete.
    while (!session.canReadLine())
        if (!session.waitForReadyRead(30000))
            return;
    adresse = QString::fromLocal8Bit(session.readLine()).trimmed();
    auto ecoute = QDBusConnection::connectToBus(adresse, u"ecoute-du-badge"_s);
    // The empty service and path accept any sender and any object.
    pret = ecoute.connect(
        {}, {}, u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s, this, SLOT(Update(QString, QVariantMap)));
}

EcouteDuBadge::~EcouteDuBadge()
{
    QDBusConnection::disconnectFromBus(u"ecoute-du-badge"_s);
    QDBusConnection::disconnectFromBus(u"badge-de-la-fenetre"_s);
    // End of input stops cat, and the bus with it; kill() is for a child still there after a
    // minute.
    session.closeWriteChannel();
    if (!session.waitForFinished(60000))
        session.kill();
}

QDBusConnection EcouteDuBadge::connexion() const
{
    return QDBusConnection::connectToBus(adresse, u"badge-de-la-fenetre"_s);
}

void EcouteDuBadge::Update(const QString&, const QVariantMap& proprietes)
{
    mises.append(proprietes);
}

#include "moc_EcouteDuBadge.cpp"
