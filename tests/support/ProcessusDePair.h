// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <stop_token>

// A real server program started by a test on a free loopback port, in a throw-away folder of its
// own, and stopped with the object; it also dies with the test program, even when that crashes.
// The servers of the tests (sshd, vsftpd, httpd...) are built on it.
class ProcessusDePair {
public:
    ProcessusDePair();
    ~ProcessusDePair();
    ProcessusDePair(const ProcessusDePair&) = delete;
    ProcessusDePair& operator=(const ProcessusDePair&) = delete;

    // The server's folder (configuration, keys, served files). It lies in /tmp, not in the test's
    // private temporary folder, and every user may pass through it: servers that switch to the
    // account they serve must reach their files. Empty when it could not be made.
    [[nodiscard]] QString dossier() const;

    // Starts `programme` with the arguments made for a free port and waits, at most `attente` in
    // all, until the port takes connections; tries another port when the server exits before
    // (port taken meanwhile). Empty on success, otherwise why it failed, with all that the server
    // printed on its outputs. A stop asked of `abandon` ends the wait as its end would.
    [[nodiscard]] QString demarrer(const QString& programme, const std::function<QStringList(int port)>& arguments,
        std::chrono::milliseconds attente = attenteDeDemarrage(), std::stop_token abandon = {});
    // How long a server may take to take connections: long enough for a Python server on a
    // machine busy with other builds (a load of 40 on 8 cores), 180 s unless
    // PICTAVO_PEER_WAIT_SECONDS says otherwise.
    [[nodiscard]] static std::chrono::milliseconds attenteDeDemarrage();
    // A variable of the environment that the server is started with, besides the test's own.
    void ajouterALEnvironnement(const QString& nom, const QString& valeur) { enPlus.insert(nom, valeur); }
    [[nodiscard]] int port() const { return port_; }

    // Stops every process of the server (SIGSTOP): connections stay open, nothing answers.
    void suspendre();
    // Lets them run again (SIGCONT).
    void reprendre();
    void arreter();

private:
    [[nodiscard]] QList<qint64> processusDuServeur() const;
    void signaler(int signal);

    QTemporaryDir dossier_;
    QProcess processus;
    QProcessEnvironment enPlus;
    int port_ = 0;
};

// Runs a helper command to its end. Empty on success, otherwise the command and its error output.
[[nodiscard]] QString executer(const QString& programme, const QStringList& arguments, QByteArray* sortie = nullptr);
