// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/FileSerie.h"

#include "platform/Threads/PassageEntreFils.h"

#include <latch>

FileSerie::FileSerie(const QString& nom, QThread::Priority priorite)
    : FileSerie(nom, PrioriteDuFil::Gentillesse{PrioriteDuFil::gentillesse(priorite)})
{
    reserve->setThreadPriority(priorite);
}

FileSerie::FileSerie(const QString& nom, PrioriteDuFil::Gentillesse gentillesse)
    : reserve(std::make_unique<QThreadPool>()),
      gentillesse(std::make_shared<std::atomic<int>>(gentillesse.valeur))
{
    reserve->setObjectName(nom);
    reserve->setMaxThreadCount(1);
    // The thread never expires: work that binds itself to its thread (a model context) finds
    // the same thread every time.
    reserve->setExpiryTimeout(-1);
}

FileSerie::~FileSerie()
{
    reserve->waitForDone();
}

void FileSerie::ajouter(std::function<void()> travail)
{
    lancerSurLaReserve(*reserve, [gentillesse = gentillesse, travail = std::move(travail)] {
        appliquerLaGentillesse(*gentillesse);
        travail();
    });
}

void FileSerie::attendre()
{
    // A barrier behind the queued work: the pool's own wait would also end its thread.
    std::latch fait(1);
    ajouter([&fait] { fait.count_down(); });
    fait.wait();
}

QString FileSerie::nom() const
{
    return reserve->objectName();
}

void FileSerie::donnerLaGentillesse(PrioriteDuFil::Gentillesse donnee)
{
    gentillesse->store(donnee.valeur, std::memory_order_relaxed);
}

void FileSerie::appliquerLaGentillesse(const std::atomic<int>& gentillesse)
{
    PrioriteDuFil::appliquer(PrioriteDuFil::Gentillesse{gentillesse.load(std::memory_order_relaxed)});
}
