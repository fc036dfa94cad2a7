// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/PrioriteDuFil.h"

#include <sys/resource.h>

#include <cerrno>

void PrioriteDuFil::appliquer(QThread::Priority priorite)
{
    int gentillesse = 0;
    if (priorite == QThread::LowPriority)
        gentillesse = 10;
    else if (priorite == QThread::LowestPriority)
        gentillesse = 19;
    else
        return;
    thread_local int dejaDonnee = 0;
    if (dejaDonnee >= gentillesse)
        return;
    dejaDonnee = gentillesse;
    // On Linux the nice value is the calling thread's own (who 0), not the whole process's.
    errno = 0;
    const int actuelle = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && actuelle < gentillesse)
        (void)setpriority(PRIO_PROCESS, 0, gentillesse); // a refusal leaves the thread as it was
}
