// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ResumeEnTranches.h"

#include "Models/Records/Photo.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/TachePrincipale.h"

#include <QElapsedTimer>

#include <utility>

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
            QElapsedTimer chrono;
            while (suivante < photos.size()) {
                chrono.start();
                // Outside any tracking: the change feed stands for the photos, as for a summary made at once.
                lireSansSuivre([&] {
                    do {
                        const Photo& photo = *photos.at(suivante);
                        if (suivante == 0)
                            resume = ResumeDuLot::commencer(photo);
                        else
                            resume.ajouter(photo);
                        ++suivante;
                    // A photo read for the first time reads what it keeps out of memory from the
                    // store: the clock is asked every few photos.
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
