// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bureau/BadgeDuLanceur.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

using namespace Qt::StringLiterals;

// Broadcasts the launcher's count as a D-Bus signal and remembers the last value sent, so that
// repeated calls with the same count stay silent.
BadgeDuLanceur& BadgeDuLanceur::shared()
{
    static BadgeDuLanceur badge(QDBusConnection::sessionBus());
    return badge;
}

BadgeDuLanceur::BadgeDuLanceur(QDBusConnection b) : bus(std::move(b)) {}

void BadgeDuLanceur::afficher(qint64 nombre)
{
    // Zero and negative counts both mean no badge, so going from 0 to -1 sends nothing.
    const std::optional<qint64> nouveau = nombre > 0 ? std::optional<qint64>(nombre) : std::nullopt;
    if (nouveau == affiche_)
        return;
    const QString entree = QGuiApplication::desktopFileName();
    if (entree.isEmpty() || !bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        u"/com/pictavo/Pictavo/LauncherEntry"_s, u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s);
    signal << QString(u"application://"_s + entree + u".desktop"_s)
           << QVariantMap{{u"count"_s, nouveau.value_or(0)}, {u"count-visible"_s, nouveau.has_value()}};
    // Remembered only once the message is accepted for sending; after a failure, the same count is
    // tried again at the next call.
    if (bus.send(signal))
        affiche_ = nouveau;
}

void afficherBadgeDuDock(qint64 nombre)
{
    BadgeDuLanceur::shared().afficher(nombre);
}
