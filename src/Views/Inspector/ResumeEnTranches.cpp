// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ResumeEnTranches.h"

#include "Models/Records/Photo.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/TachePrincipale.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {

// Reads the values that the photos from `debut` on keep out of memory until asked, for a run of
// them in one go rather than one statement per photo at its first read; returns the end of the run.
qsizetype chargerLesDiffereesDes(const QList<std::shared_ptr<Photo>>& photos, qsizetype debut)
{
    const qsizetype fin = std::min(photos.size(), debut + ResumeEnTranches::lectureGroupee);
    ModelContext* contexte = photos.at(debut)->modelContext();
    if (contexte == nullptr)
        return fin;
    QList<ModelRecord*> records;
    records.reserve(fin - debut);
    for (qsizetype i = debut; i < fin; ++i)
        records.push_back(photos.at(i).get());
    contexte->chargerLesDiffereesDe(records);
    return fin;
}

} // namespace

ResumeEnTranches::ResumeEnTranches(QList<std::shared_ptr<Photo>> photos, std::function<void(ResumeDuLot)> fini)
{
    tache = std::make_unique<TachePrincipale<void>>(
        [photos = std::move(photos), fini = std::move(fini)](std::stop_token jeton) -> QCoro::Task<void> {
            // Never at once: the caller holds the object before `fini` can come.
            co_await ceder();
            if (jeton.stop_requested())
                co_return;
            if (photos.isEmpty()) {
                fini(ResumeDuLot());
                co_return;
            }
            ResumeDuLot resume;
            qsizetype suivante = 0;
            // The photos from here on have not read what they keep out of memory yet.
            qsizetype aCharger = 0;
            QElapsedTimer chrono;
            while (suivante < photos.size()) {
                chrono.start();
                // Outside any tracking: the change feed stands for the photos, as for a summary made at once.
                lireSansSuivre([&] {
                    do {
                        if (suivante == aCharger)
                            aCharger = chargerLesDiffereesDes(photos, suivante);
                        const Photo& photo = *photos.at(suivante);
                        if (suivante == 0) {
                            resume = ResumeDuLot::commencer(photo);
                            // Room for every identifier at once, not grown again and again.
                            resume.ids.reserve(photos.size());
                        } else
                            resume.ajouter(photo);
                        ++suivante;
                    // Photos read for the first time cost more (their lists decoded, a run of them
                    // read from the store together): the clock is asked every few photos.
                    } while (suivante < photos.size() && (suivante % 4 != 0 || chrono.elapsed() < tranche));
                });
                if (suivante < photos.size()) {
                    // A pause, not a mere turn of the loop: the loop goes idle, so that its timers run
                    // between two slices too (they wait while calls are queued).
                    co_await dormir(Horloge::Duree(1), jeton);
                    if (jeton.stop_requested())
                        co_return;
                }
            }
            lireSansSuivre([&] { resume.terminer(*photos.front()); });
            // Last: `fini` may let go of this object.
            fini(std::move(resume));
        });
}

ResumeEnTranches::~ResumeEnTranches() = default;
