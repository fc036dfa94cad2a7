// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// A number for the calling thread that no other thread of the process ever gets: unlike thread
// addresses and ids, it is not reused after a thread ends, so it tells whether work kept its thread.
inline int numeroDuFil()
{
    static std::atomic<int> compteur = 0;
    thread_local const int numero = ++compteur;
    return numero;
}
