// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <array>

#include <signal.h>

class QSocketNotifier;

// The signals that ask the program to end, answered from the main loop instead of ending the
// process on the spot: SIGTERM (what a logout or the service manager sends), SIGHUP (the end of the
// terminal or of the session) and SIGINT (Ctrl+C in a terminal). Their handler does nothing but
// write the signal's number down a pipe of its own; the main loop reads it and emits `recu`, once
// per signal received. While the object lives those signals no longer end the process by
// themselves; once it goes, the handlers it replaced come back. One object at a time (a second one
// stays inactive). Main thread.
class SignauxDeFin : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 3> signaux{SIGTERM, SIGHUP, SIGINT};

    explicit SignauxDeFin(QObject* parent = nullptr);
    ~SignauxDeFin() override;
    SignauxDeFin(const SignauxDeFin&) = delete;
    SignauxDeFin& operator=(const SignauxDeFin&) = delete;

    // Whether the handlers are in place; false when the pipe or a handler could not be set up
    // (logged), the signals then doing what they did before.
    [[nodiscard]] bool actifs() const { return actifs_; }
    // "SIGTERM", "SIGHUP", "SIGINT", else "signal n".
    [[nodiscard]] static QString nom(int signal);

Q_SIGNALS:
    void recu(int signal);

private:
    void lire();
    void retirer();

    int lecture = -1;
    QSocketNotifier* notificateur = nullptr;
    std::array<struct sigaction, signaux.size()> avant{};
    std::array<bool, signaux.size()> remplaces{};
    bool actifs_ = false;
};
