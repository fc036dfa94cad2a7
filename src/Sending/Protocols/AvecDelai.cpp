// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/AvecDelai.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/ErreurDEnvoi.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QTimer>

#include <thread>

using namespace Qt::StringLiterals;

QCoro::Task<bool> attendreAvecDelai(
    std::function<void()> travail, std::chrono::milliseconds limite, std::function<void()> interrompre)
{
    QPromise<void> promesse;
    QFuture<void> fin = promesse.future();
    promesse.start();
    // A thread per request: the request blocks it for as long as the server takes, which would
    // starve a shared pool.
    std::thread([travail = std::move(travail), promesse = std::move(promesse)]() mutable {
        travail();
        promesse.finish();
    }).detach();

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
    throw ErreurDEnvoi::reseau(traduire(u"Le serveur ne répond plus."_s));
}
