// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A session bus of the test's own (dbus-run-session), ended with the object; the user's session
// bus is never reached.
class BusPriveDeTest {
public:
    BusPriveDeTest();
    ~BusPriveDeTest();
    BusPriveDeTest(const BusPriveDeTest&) = delete;
    BusPriveDeTest& operator=(const BusPriveDeTest&) = delete;

    // Empty when the bus runs, otherwise why not.
    [[nodiscard]] const QString& erreur() const { return erreur_; }
    // A new connection to the bus, under a name of its own.
    [[nodiscard]] QDBusConnection connexion(const QString& nom);

private:
    QProcess session;
    QString adresse;
    QString erreur_;
    QStringList noms;
};

// One notification as the stand-in service received it.
struct NotificationRecue {
    QString application;
    QString icone;
    QString titre;
    QString corps;
    QVariantMap indications;
    int delai = 0;
};

// A stand-in of the desktop's notification service: takes the name org.freedesktop.Notifications
// on its connection and keeps every notification it is sent.
class ServiceDeNotificationsDeTest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit ServiceDeNotificationsDeTest(QDBusConnection bus);
    [[nodiscard]] bool pret() const { return pret_; }

    QList<NotificationRecue> recues;

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int expire_timeout);

private:
    QDBusConnection bus;
    bool pret_ = false;
};

// Listens to the launcher entry's Update signals on its connection.
class EcouteDuLanceur : public QObject {
    Q_OBJECT
public:
    explicit EcouteDuLanceur(QDBusConnection bus);
    [[nodiscard]] bool pret() const { return pret_; }

    QList<std::pair<QString, QVariantMap>> mises;

public Q_SLOTS:
    void Update(const QString& application, const QVariantMap& proprietes);

private:
    bool pret_ = false;
};
