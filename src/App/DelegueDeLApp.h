// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// What the desktop hands to the running program: the files of a launch (its own or a later one's,
// forwarded by InstanceUnique) go to FichiersAOuvrir, the "pictavo:" addresses to the account
// (RetoursDeConnexion), and a later launch's request to come forward to `activationDemandee`.
// Main thread only.
class DelegueDeLApp : public QObject {
    Q_OBJECT
public:
    explicit DelegueDeLApp(QObject* parent = nullptr) : QObject(parent) {}

    // Appends the URLs, in order, to FichiersAOuvrir::shared() as one change, in a later turn of
    // the main loop, after the hand-overs that came before. They are not examined here.
    void ouvrir(const QList<QUrl>& urls);
    // Sorts the arguments of a launch (ArgumentsDeLancement) read against `dossierCourant`.
    void recevoir(const QStringList& arguments, const QString& dossierCourant);
    // The arguments a later launch forwarded (already absolute). Returns at once: they are sorted
    // off the main thread, and reach FichiersAOuvrir and the account in a later turn of the main
    // loop, each launch's after the one before.
    void recevoirDUnAutreLancement(const QStringList& arguments);
    // A later launch asks for the window, with the desktop's activation token (may be empty).
    void activer(const QString& jeton);

Q_SIGNALS:
    // The main window comes forward; the token, when there is one, lets the compositor allow it.
    void activationDemandee(const QString& jeton);
};
