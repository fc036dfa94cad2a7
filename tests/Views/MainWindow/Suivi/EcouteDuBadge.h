// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QVariantMap>

// A session bus of the test's own (dbus-run-session, ended with the object), and the launcher
// entry updates heard on it.
class EcouteDuBadge : public QObject {
    Q_OBJECT
public:
    EcouteDuBadge();
    ~EcouteDuBadge() override;
    // A connection for the sender of the badge.
    [[nodiscard]] QDBusConnection connexion() const;

    QProcess session;
    QString adresse;
    bool pret = false;
    QList<QVariantMap> mises;

public Q_SLOTS:
    void Update(const QString& application, const QVariantMap& proprietes);
};
