// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/PersistentIdentifier.h"

#include <QList>
#include <QObject>

#include <bitset>

// What a save changed, delivered on the container's thread (the main thread) after the commit.
struct NotificationDeSauvegarde {
    IdentiteDuConteneur conteneur;
    quint64 contexte = 0; // number of the saving context (ModelContext::numero); 0: none
    bool duContextePrincipal = false;
    QList<PersistentIdentifier> inseres;
    QList<PersistentIdentifier> modifies;
    QList<std::bitset<128>> proprietesModifiees; // for each of `modifies`, the properties it wrote
    QList<PersistentIdentifier> supprimes;
    bool toutInvalide = false; // every identifier of the container is stale
};

// The did-save signal of one container. Lives on the container's thread and goes with the
// container: a notification still queued when its container closes is never delivered.
class SauvegardesDuConteneur : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    // After the main context has taken the save in.
    void contexteEnregistre(const NotificationDeSauvegarde& notification);
};
