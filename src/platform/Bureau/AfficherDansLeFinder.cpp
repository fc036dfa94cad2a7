// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bureau/AfficherDansLeFinder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace GestionnaireDeFichiers {

// Turns paths into encoded file URLs and asks the desktop's file manager over D-Bus to show them,
// opening the containing folders when that fails. afficher prepares both the URLs and the folders
// up front, because the answer arrives later on the event loop, after the function has returned.
// The outcome goes to `fini`, which is not called when no usable path was given.
QStringList adresses(const QStringList& chemins)
{
    QStringList liste;
    QSet<QString> vues;
    for (const QString& chemin : chemins) {
        if (chemin.isEmpty())
            continue;
        const QString adresse = QUrl::fromLocalFile(QFileInfo(chemin).absoluteFilePath()).toString(QUrl::FullyEncoded);
        if (!vues.contains(adresse)) {
            vues.insert(adresse);
            liste.append(adresse);
        }
    }
    return liste;
}

QList<QUrl> dossiers(const QStringList& chemins)
{
    QList<QUrl> liste;
    for (const QString& chemin : chemins) {
        if (chemin.isEmpty())
            continue;
        const QUrl dossier = QUrl::fromLocalFile(QFileInfo(chemin).absolutePath());
        if (!liste.contains(dossier))
            liste.append(dossier);
    }
    return liste;
}

void afficher(const QStringList& chemins, const QDBusConnection& bus, Ouverture ouvrir, std::function<void(bool)> fini)
{
    const QStringList urls = adresses(chemins);
    if (urls.isEmpty())
        return;
    const QList<QUrl> aOuvrir = dossiers(chemins);
    // Captured by value, since this may run after afficher has returned. `fini` gets false
    // whatever `ouvrir` reports.
    const auto repli = [aOuvrir, ouvrir, fini] {
        for (const QUrl& dossier : aOuvrir)
            (void)ouvrir(dossier);
        if (fini)
            fini(false);
    };
    if (!bus.isConnected()) {
        repli();
        return;
    }
    QDBusMessage appel = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(chemin),
        QString::fromLatin1(interface), QStringLiteral("ShowItems"));
    // ShowItems takes the list of URIs, then a startup identifier.
    appel << urls << QString();
    // Without a file manager on the bus the daemon answers at once with an error; a file manager
    // that hangs is given a few seconds.
    auto* attente = new QDBusPendingCallWatcher(bus.asyncCall(appel, 5000));
    QObject::connect(attente, &QDBusPendingCallWatcher::finished, attente, [repli, fini](QDBusPendingCallWatcher* w) {
        // Deletion is deferred because the watcher is still emitting the signal that led here.
        w->deleteLater();
        if (w->isError()) {
            repli();
            return;
        }
        if (fini)
            fini(true);
    });
}

} // namespace GestionnaireDeFichiers

void afficherDansLeFinder(const QStringList& chemins)
{
    GestionnaireDeFichiers::afficher(
        chemins, QDBusConnection::sessionBus(), [](const QUrl& dossier) { return QDesktopServices::openUrl(dossier); });
}
