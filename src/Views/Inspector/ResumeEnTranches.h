// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/ResumeDuLot.h"

#include <QList>

#include <functional>
#include <memory>

class ActeurDeModele;
class Photo;
template <class T>
class TachePrincipale;

// The summary of a large selection made without holding the event loop for more than one slice of
// about `tranche` milliseconds at a time, counted with the other slices of the same turn
// (PartDuTour). With a `lecteur` (a model actor of the photos' container),
// the main thread only gathers the photos' rows a slice at a time, and the actor's thread makes the
// summary from what is stored (LectureDuResume); when a photo has changes not saved yet, has no
// row, or the read fails, the summary is made a slice at a time on the main thread, where the
// records live, between turns of the event loop. Once made, `fini` is called with the summary,
// from the event loop; destroying the object first stops the work and nothing is called. The
// lecteur outlives the object. Main thread.
class ResumeEnTranches {
public:
    static constexpr qint64 tranche = 3;
    // How many photos read what they keep out of memory together (one statement), well within a
    // slice.
    static constexpr qsizetype lectureGroupee = 64;

    ResumeEnTranches(
        QList<std::shared_ptr<Photo>> photos, std::function<void(ResumeDuLot)> fini, ActeurDeModele* lecteur = nullptr);
    ~ResumeEnTranches();
    ResumeEnTranches(const ResumeEnTranches&) = delete;
    ResumeEnTranches& operator=(const ResumeEnTranches&) = delete;

    // Whether the summary given was made by the lecteur's thread.
    [[nodiscard]] bool faitAilleurs() const { return *ailleurs; }

private:
    std::shared_ptr<bool> ailleurs = std::make_shared<bool>(false);
    std::unique_ptr<TachePrincipale<void>> tache;
};
