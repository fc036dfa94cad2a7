// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>

namespace LacherHorsDuFilDetail {
// Runs the work on a low-priority worker thread kept for the program's life.
void surLeFilDesLachers(std::function<void()> travail);
}

// Lets go a large list on a worker thread when this is its last hold, so that the thread calling
// does not spend milliseconds freeing its elements; a small or shared list is let go here, as
// usual. Its elements must be safe to free on any thread (values, not objects of the main thread,
// nor the last hold of one). Returns whether the list went to the worker.
template <class Liste>
bool lacherHorsDuFil(Liste liste, qsizetype auMoins)
{
    if (liste.size() < auMoins || !liste.isDetached())
        return false;
    LacherHorsDuFilDetail::surLeFilDesLachers([aLacher = std::move(liste)]() mutable { aLacher = Liste(); });
    return true;
}

// Lets go a value on that worker whatever its size: a bundle of memos (sets, lists of values) whose
// freeing costs, under the same condition on what it holds. Holds shared elsewhere stay valid.
template <class Valeur>
void lacherToujoursHorsDuFil(Valeur valeur)
{
    auto aLacher = std::make_shared<Valeur>(std::move(valeur));
    LacherHorsDuFilDetail::surLeFilDesLachers([aLacher]() mutable { aLacher.reset(); });
}
