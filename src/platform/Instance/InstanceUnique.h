// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

// One running instance of the program per user session. The first launch takes the name
// "com.pictavo.Pictavo" on the session bus; a later launch hands its arguments (an address of
// the scheme "pictavo" given by the browser, files...) to the first one over the bus and leaves.
class InstanceUnique : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.pictavo.Pictavo.Instance")
public:
    static const QString nomSurLeBus;

    enum class Role {
        premiere,  // this process holds the name and receives the arguments of later launches
        transmise, // another instance holds it and took the arguments: leave
        seule,     // no session bus, or the name could be neither taken nor reached: run alone
    };

    explicit InstanceUnique(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~InstanceUnique() override;

    // Takes the name, or hands `arguments` to the instance that holds it, with the activation
    // token the desktop gave this launch (XDG_ACTIVATION_TOKEN, read and then cleared) so that the
    // running instance may raise its window.
    [[nodiscard]] Role demarrer(const QStringList& arguments);

public Q_SLOTS:
    // Called over the bus by a later launch.
    Q_SCRIPTABLE void Transmettre(const QStringList& arguments);
    // The same, with the launch's activation token (empty when it had none).
    Q_SCRIPTABLE void TransmettreEtActiver(const QStringList& arguments, const QString& jeton);

Q_SIGNALS:
    // The arguments of a later launch, on the main thread.
    void argumentsRecus(const QStringList& arguments);
    // A later launch asks for the window to come forward, after its arguments.
    void activationDemandee(const QString& jeton);

private:
    QDBusConnection bus;
    bool inscrite = false;
};
