// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/FileSerie.h"

#include <exception>
#include <memory>

class ModelContainer;
class ModelContext;

// A model actor: a thread of its own that owns one context of a container for its whole life
// and runs the work sent to it one item at a time, in order. A context is bound to the thread
// that made it, so work spread over several awaited steps of a main-thread task keeps its
// records and pending changes from one step to the next only here. The actor's saves are
// announced on the main thread, where the main context takes them in.
//
// The context is made on the actor's thread before the first work; when the store gives no
// connection, every work's future holds that ErreurDeStockage. Destroying the actor (on any
// thread but its own) runs the work already queued, then drops the context on its thread:
// unsaved changes are lost.
class ActeurDeModele {
public:
    ActeurDeModele(std::shared_ptr<ModelContainer> conteneur, const QString& nom,
        QThread::Priority priorite = QThread::InheritPriority);
    // The actor's thread runs its work at that nice value.
    ActeurDeModele(
        std::shared_ptr<ModelContainer> conteneur, const QString& nom, PrioriteDuFil::Gentillesse gentillesse);
    ~ActeurDeModele();
    ActeurDeModele(const ActeurDeModele&) = delete;
    ActeurDeModele& operator=(const ActeurDeModele&) = delete;

    // Queues `travail`, called with the actor's context (and with `jeton` when it takes a
    // std::stop_token as well), and returns the future of its result: `co_await` it from a
    // main-thread task. Work whose stop came before it started does not run (TacheAnnulee).
    template <class F>
    auto executer(F travail, std::stop_token jeton = {})
    {
        return file.executer(
            [this, travail = std::move(travail)](std::stop_token jeton) mutable {
                ModelContext& contexte = leContexte();
                if constexpr (std::invocable<F&, ModelContext&, std::stop_token>)
                    return travail(contexte, jeton);
                else
                    return travail(contexte);
            },
            std::move(jeton));
    }

    [[nodiscard]] const std::shared_ptr<ModelContainer>& container() const { return conteneur; }

private:
    // Queued first: the context made on the actor's thread.
    void faireLeContexte();
    // On the actor's thread: the context, or the failure to make it thrown again.
    ModelContext& leContexte();

    std::shared_ptr<ModelContainer> conteneur;
    std::unique_ptr<ModelContext> contexte;
    std::exception_ptr echec;
    FileSerie file; // last: its thread is stopped before the context goes
};

// Lets go of `acteur` on the low-priority thread of such work (LacherHorsDuFil): its destruction
// waits for the work it has queued, then drops its context and closes its connection there, not on
// the caller's thread (nor on the shared pool, whose threads Qt's raster engine waits for as it
// paints). Its queued work must hold nothing of the caller's.
void lacherLActeurHorsDuFil(std::unique_ptr<ActeurDeModele> acteur);
