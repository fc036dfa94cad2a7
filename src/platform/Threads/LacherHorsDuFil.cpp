// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/LacherHorsDuFil.h"

#include "platform/Threads/FileSerie.h"

void LacherHorsDuFilDetail::surLeFilDesLachers(std::function<void()> travail)
{
    // Never destroyed: work queued at the program's end is not waited for.
    static FileSerie* const file = new FileSerie(QStringLiteral("pictavo.lachers"), QThread::LowPriority);
    file->ajouter(std::move(travail));
}
