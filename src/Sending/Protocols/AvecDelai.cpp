// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/AvecDelai.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/ErreurDEnvoi.h"
#include "platform/Threads/PassageEntreFils.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The requests' threads. A request blocks its thread for as long as the server takes, which would
// starve a shared pool: each has one of its own, as many as run at once. A thread whose request
// ended waits a while for the next one (an upload's chunks follow each other) rather than being
// made anew. Never destroyed, so that a request cut short does not hold the end of the program.
QThreadPool& filsDesRequetes()
{
    static QThreadPool* const reserve = [] {
        auto* pool = new QThreadPool;
        pool->setObjectName(QStringLiteral("com.pictavo.requetes"));
        pool->setMaxThreadCount(1024);
        pool->setExpiryTimeout(10'000);
        return pool;
    }();
    return *reserve;
}

} // namespace

QCoro::Task<bool> attendreAvecDelai(
    std::function<void()> travail, std::chrono::milliseconds limite, std::function<void()> interrompre)
{
    auto promesse = std::make_shared<QPromise<void>>();
    QFuture<void> fin = promesse->future();
    promesse->start();
    lancerSurLaReserve(filsDesRequetes(), [travail = std::move(travail), promesse] {
        travail();
        promesse->finish();
    });

    bool depasse = false;
    QTimer minuteur;
    minuteur.setSingleShot(true);
    QObject::connect(&minuteur, &QTimer::timeout, &minuteur, [&] {
        depasse = true;
        interrompre();
    });
    minuteur.start(limite);
    co_await fin;
    co_return depasse;
}

void serveurMuet()
{
    throw ErreurDEnvoi::sansReponse();
}
