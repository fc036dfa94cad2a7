// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/PassageEntreFils.h"

#include <QMetaObject>
#include <QObject>
#include <QRunnable>
#include <QThreadPool>

#include <memory>

namespace {

// Published once built and received before the worker reads anything of it, its own work
// included: the copy of the work made for Qt's runnable is part of the hand-over.
class Passage final : public QRunnable {
public:
    explicit Passage(std::function<void()> travail) : travail(std::move(travail)) { publierLePassage(this); }
    void run() override
    {
        recevoirLePassage(this);
        travail();
    }

private:
    std::function<void()> travail;
};

} // namespace

void lancerSurLaReserve(QThreadPool& reserve, std::function<void()> travail)
{
    reserve.start(new Passage(std::move(travail)));
}

void posterALaBoucle(QObject& destinataire, std::function<void()> travail)
{
    auto passage = std::make_shared<std::function<void()>>(std::move(travail));
    publierLePassage(passage.get());
    QMetaObject::invokeMethod(
        &destinataire,
        [passage] {
            recevoirLePassage(passage.get());
            (*passage)();
        },
        Qt::QueuedConnection);
}
