// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/PrioriteDuFil.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>

int PrioriteDuFil::gentillesse(QThread::Priority priorite)
{
    if (priorite == QThread::LowPriority)
        return 10;
    if (priorite == QThread::LowestPriority)
        return 19;
    return 0;
}

void PrioriteDuFil::appliquer(QThread::Priority priorite)
{
    appliquer(Gentillesse{gentillesse(priorite)});
}

void PrioriteDuFil::appliquer(Gentillesse gentillesse)
{
    const int voulue = std::clamp(gentillesse.valeur, 0, 19);
    thread_local int dejaDonnee = 0;
    if (dejaDonnee >= voulue)
        return;
    dejaDonnee = voulue;
    // On Linux the nice value is the calling thread's own (who 0), not the whole process's.
    errno = 0;
    const int actuelle = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && actuelle < voulue)
        (void)setpriority(PRIO_PROCESS, 0, voulue); // a refusal leaves the thread as it was
}
