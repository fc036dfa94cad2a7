// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// A real Secret Service for the tests: gnome-keyring-daemon on a private session bus of its own
// (dbus-run-session), with an unlocked keyring kept in a temporary folder. The user's own keyring
// is never reached.
namespace ServiceDeSecretsDeTest {

// Starts it once per test program and points this process's session bus at it; it stops when the
// program ends. Empty on success, otherwise what went wrong.
[[nodiscard]] QString demarrer();

// Locks the keyring's default collection, as the session does when the user steps away. Empty on
// success, otherwise what went wrong.
[[nodiscard]] QString verrouiller();
// Unlocks it again with its password, without a prompt. Empty on success, otherwise what went wrong.
[[nodiscard]] QString deverrouiller();

// Keeps the keyring locked from its creation (`echec` tells whether that took) to its end, so that
// a test that stops early still leaves it unlocked for the next one.
class Verrouillage {
public:
    Verrouillage() : echec(verrouiller()) {}
    ~Verrouillage() { (void)deverrouiller(); }
    Verrouillage(const Verrouillage&) = delete;
    Verrouillage& operator=(const Verrouillage&) = delete;

    const QString echec;
};

// Stops the daemon from its creation to its end (SIGSTOP, then SIGCONT), as a service that stalls:
// every call to it waits until the daemon runs again (or the bus's own time limit, 25 s, is over).
// `echec` tells whether the stop took.
class Suspension {
public:
    Suspension();
    ~Suspension();
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

    // Lets the daemon run again before the end.
    void reprendre();

    QString echec;

private:
    qint64 pid = 0;
};

struct Item {
    QString compte;
    QString libelle;
};
// The items of a service, read from the service itself (the code under test is not asked).
[[nodiscard]] QList<Item> items(const QString& service);

} // namespace ServiceDeSecretsDeTest
