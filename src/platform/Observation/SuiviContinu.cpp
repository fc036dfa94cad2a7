// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Observation/SuiviContinu.h"

#include <mutex>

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
        QMetaObject::invokeMethod(cible, &SuiviContinu::executer, Qt::QueuedConnection);
    }
};

SuiviContinu::SuiviContinu(QObject* recepteur, std::function<void()> lecture)
    : QObject(recepteur), lecture(std::move(lecture)), partage(std::make_shared<Partage>())
{
    partage->cible = this;
    executer();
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
