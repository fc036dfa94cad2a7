// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/ResumeDuLot.h"

#include <QList>

#include <functional>
#include <memory>

class Photo;
template <class T>
class TachePrincipale;

// The summary of a large selection made a part at a time on the main thread, where the records
// live, between turns of the event loop: the loop never waits for more than one slice of about
// `tranche` milliseconds. Once every photo is read, `fini` is called with the summary, from the
// event loop; destroying the object first stops the slices and nothing is called. Main thread.
class ResumeEnTranches {
public:
    static constexpr qint64 tranche = 3;
    // How many photos read what they keep out of memory together (one statement), well within a
    // slice.
    static constexpr qsizetype lectureGroupee = 64;

    ResumeEnTranches(QList<std::shared_ptr<Photo>> photos, std::function<void(ResumeDuLot)> fini);
    ~ResumeEnTranches();
    ResumeEnTranches(const ResumeEnTranches&) = delete;
    ResumeEnTranches& operator=(const ResumeEnTranches&) = delete;

private:
    std::unique_ptr<TachePrincipale<void>> tache;
};
