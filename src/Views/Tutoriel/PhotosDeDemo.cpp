// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/PhotosDeDemo.h"

#include <QSet>

#include <mutex>

namespace {
// Keeps one process-wide set of identifiers behind a mutex; `inscrire` only adds to it, so a
// registered identifier stays known until the process ends.
std::mutex verrou;
// Call with `verrou` held: it hands out the set itself.
QSet<QUuid>& inscrits()
{
    static QSet<QUuid> ensemble;
    return ensemble;
}
} // namespace

void PhotosDeDemo::inscrire(const QList<QUuid>& identifiants)
{
    const std::lock_guard garde(verrou);
    for (const QUuid& id : identifiants)
        inscrits().insert(id);
}

bool PhotosDeDemo::estDeDemo(const QUuid& identifiant)
{
    const std::lock_guard garde(verrou);
    return inscrits().contains(identifiant);
}
