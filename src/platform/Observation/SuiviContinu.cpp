// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Observation/SuiviContinu.h"

#include "platform/Observation/RetenueDesSuivis.h"

#include <QMetaMethod>

#include <mutex>

namespace {

// SuiviContinu::executer, looked up once.
const QMetaMethod& methodeExecuter()
{
    static const QMetaMethod methode
        = SuiviContinu::staticMetaObject.method(SuiviContinu::staticMetaObject.indexOfMethod("executer()"));
    return methode;
}

} // namespace

// What the change handlers, which may run on any thread, share with the tracker.
struct SuiviContinu::Partage {
    std::mutex verrou;
    SuiviContinu* cible = nullptr; // cleared under the lock when the tracker goes
    bool enAttente = false;        // a run is queued

    void signaler()
    {
        std::lock_guard garde(verrou);
        if (!cible || enAttente)
            return;
        enAttente = true;
        // Posting while the lock holds the tracker alive; its destructor drops what is queued.
        // Queued by its meta-method rather than as a functor: the posted call then holds nothing
        // built on this thread that the receiver's thread reads before executer() takes the lock,
        // the only hand-over between the two that a sanitizer can see (Qt's queue is not built
        // with it).
        methodeExecuter().invoke(cible, Qt::QueuedConnection);
    }
};

SuiviContinu::SuiviContinu(QObject* recepteur, std::function<void()> lecture)
    : QObject(recepteur), lecture(std::move(lecture)), partage(std::make_shared<Partage>())
{
    Q_ASSERT(methodeExecuter().isValid());
    partage->cible = this;
    relancer();
}

SuiviContinu::~SuiviContinu()
{
    {
        std::lock_guard garde(partage->verrou);
        partage->cible = nullptr;
    }
    abonnement.annuler();
}

void SuiviContinu::executer()
{
    {
        std::lock_guard garde(partage->verrou);
        partage->enAttente = false;
    }
    // Kept by a hold, the tracker waits on nothing until the hold runs it.
    if (RetenueDesSuivis::garder(this))
        return;
    relancer();
}

void SuiviContinu::relancer()
{
    ++executions_;
    abonnement = armerUnSuivi(lecture, [weak = std::weak_ptr<Partage>(partage)] {
        if (auto p = weak.lock())
            p->signaler();
    });
}

SuiviContinu* suivreEnContinu(QObject* recepteur, std::function<void()> lecture)
{
    return new SuiviContinu(recepteur, std::move(lecture));
}
