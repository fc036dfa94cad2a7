// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThread>

// Qt gives a thread's priority to the kernel only for the real-time and idle schedulers: under
// Linux's normal scheduler, which has a single static priority, LowPriority and LowestPriority
// leave the thread competing with the main thread on equal terms. Here they raise the calling
// thread's nice value instead (10 and 19), which the normal scheduler weighs.
namespace PrioriteDuFil {

// For the calling thread, for the rest of its life: an unprivileged thread cannot lower its nice
// value again. Other priorities leave it as it is. Once the thread has it, a call costs no system
// call: a queue's thread calls it before each work.
void appliquer(QThread::Priority priorite);

} // namespace PrioriteDuFil
