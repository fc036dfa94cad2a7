// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;
class QThreadPool;

// Tells ThreadSanitizer about hand-overs from one thread to another that go through Qt's queues
// (thread pool, posted events): Qt is not built with the sanitizer, so the ordering they give is
// invisible to it. The sender publishes an address before the hand-over, the receiver takes it
// first thing. Nothing in other builds.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* adresse);
extern "C" void __tsan_release(void* adresse);
inline void publierLePassage(void* adresse)
{
    __tsan_release(adresse);
}
inline void recevoirLePassage(void* adresse)
{
    __tsan_acquire(adresse);
}
#else
inline void publierLePassage(void*) {}
inline void recevoirLePassage(void*) {}
#endif

// Starts `travail` on `reserve` as such a hand-over, the work itself included.
void lancerSurLaReserve(QThreadPool& reserve, std::function<void()> travail);

// Runs `travail` at a later turn of the event loop of `destinataire`'s thread, as such a
// hand-over. Never runs if that loop ends first.
void posterALaBoucle(QObject& destinataire, std::function<void()> travail);
