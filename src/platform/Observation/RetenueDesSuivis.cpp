// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Observation/RetenueDesSuivis.h"

#include "platform/Observation/SuiviContinu.h"

#include <QObject>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The holds on, which trackers of any thread consult; most of the time there is none, and a
// tracker's run then costs one atomic read more.
struct Registre {
    std::mutex verrou;
    std::vector<RetenueDesSuivis*> actives;
    std::atomic<int> nombre{0};
};

Registre& registre()
{
    static Registre r;
    return r;
}

bool sousLaRacine(const QObject* objet, const QObject* racine)
{
    for (; objet != nullptr; objet = objet->parent()) {
        if (objet == racine)
            return true;
    }
    return false;
}

} // namespace

RetenueDesSuivis::RetenueDesSuivis(QObject* racine) : racine(racine) {}

RetenueDesSuivis::~RetenueDesSuivis()
{
    desactiver();
    for (const QPointer<SuiviContinu>& suivi : std::as_const(retenus)) {
        if (!suivi.isNull())
            QMetaObject::invokeMethod(suivi.data(), &SuiviContinu::relancer, Qt::QueuedConnection);
    }
}

void RetenueDesSuivis::retenir()
{
    if (active)
        return;
    Registre& r = registre();
    std::lock_guard garde(r.verrou);
    r.actives.push_back(this);
    r.nombre.store(static_cast<int>(r.actives.size()));
    active = true;
}

void RetenueDesSuivis::desactiver()
{
    if (!active)
        return;
    Registre& r = registre();
    std::lock_guard garde(r.verrou);
    std::erase(r.actives, this);
    r.nombre.store(static_cast<int>(r.actives.size()));
    active = false;
}

void RetenueDesSuivis::relacher()
{
    desactiver();
    // A run may change what another kept tracker read: that one runs from this list all the same,
    // and its change handler, re-armed by its own run, sees only later changes.
    const QList<QPointer<SuiviContinu>> aRelancer = std::exchange(retenus, {});
    for (const QPointer<SuiviContinu>& suivi : aRelancer) {
        if (!suivi.isNull())
            suivi->relancer();
    }
}

bool RetenueDesSuivis::garder(SuiviContinu* suivi)
{
    Registre& r = registre();
    if (r.nombre.load() == 0)
        return false;
    std::lock_guard garde(r.verrou);
    for (RetenueDesSuivis* retenue : r.actives) {
        if (sousLaRacine(suivi, retenue->racine)) {
            if (!retenue->retenus.contains(suivi))
                retenue->retenus.append(suivi);
            return true;
        }
    }
    return false;
}
