// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThread>

// Qt gives a thread's priority to the kernel only for the real-time and idle schedulers: under
// Linux's normal scheduler, which has a single static priority, LowPriority and LowestPriority
// leave the thread competing with the main thread on equal terms. Here they raise the calling
// thread's nice value instead (10 and 19), which the normal scheduler weighs.
namespace PrioriteDuFil {

// A nice value, from 0 (the main thread's) to 19.
struct Gentillesse {
    int valeur = 0;
};

// Work whose result the user waits for, that must not take the main thread's core while the
// window answers (the list after a click, the thumbnails on screen): the main thread gets three
// quarters of a core they share, and the work still a quarter against another program's busy
// thread, where nice 10 would leave it a tenth.
inline constexpr Gentillesse resultatAttendu{5};

// The nice value a priority stands for: 10 for LowPriority, 19 for LowestPriority, else 0 (the
// thread is left as it is).
[[nodiscard]] int gentillesse(QThread::Priority priorite);

// For the calling thread, for the rest of its life: an unprivileged thread cannot lower its nice
// value again. Other priorities leave it as it is. Once the thread has it, a call costs no system
// call: a queue's thread calls it before each work.
void appliquer(QThread::Priority priorite);
void appliquer(Gentillesse gentillesse);

} // namespace PrioriteDuFil
