// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// An empty list with room for `n` elements, every byte of that room written once: made on a worker
// thread and handed over, it spares the thread that fills it the first touches of fresh pages (a
// page fault each 4 KiB, which in a list of 100,000 photos cost the main thread more than filling
// it). The list is held by no one else: filling it within its room moves nothing.
template <class Liste>
[[nodiscard]] Liste placePrete(qsizetype n)
{
    Liste liste;
    if (n <= 0)
        return liste;
    liste.resize(n);
    liste.clear();
    return liste;
}
