// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/PersistentIdentifier.h"

#include <QList>
#include <QObject>

#include <bitset>
#include <memory>

class ModelRecord;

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
    // The place of the save in the order of the commits of the container's contexts (see
    // ModelContainer); 0 for an invalidation.
    quint64 validation = 0;
    // The records of `inseres`, read from their rows by the saving context of another thread just
    // before its commit, and registered nowhere: the main context takes them in
    // (ModelContext::models) rather than reading those rows again on its own thread. None for a
    // save of the main context.
    std::shared_ptr<const QList<std::shared_ptr<ModelRecord>>> lus;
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
