// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// The addresses of the scheme "pictavo" that reach the running program: the system browser hands
// them to a new launch of the program (the desktop file names it the scheme's handler), which
// forwards its arguments to the running instance. Main thread only.
class RetoursDeConnexion : public QObject {
    Q_OBJECT
public:
    static RetoursDeConnexion& centre();

    // Announces each argument that reads as an address of the scheme "pictavo"; ignores the others.
    static void recevoir(const QStringList& arguments);

Q_SIGNALS:
    void adresseRecue(const QUrl& adresse);

private:
    RetoursDeConnexion() = default;
};
