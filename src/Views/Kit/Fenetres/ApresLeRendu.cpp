// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/ApresLeRendu.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <memory>

void apresLeRendu(std::function<void()> action)
{
    auto* application = QCoreApplication::instance();
    auto* distributeur = QAbstractEventDispatcher::instance(application->thread());
    auto connexion = std::make_shared<QMetaObject::Connection>();
    *connexion = QObject::connect(distributeur, &QAbstractEventDispatcher::aboutToBlock, application,
        [connexion, application, action = std::move(action)]() mutable {
            QObject::disconnect(*connexion);
            QMetaObject::invokeMethod(application, std::move(action), Qt::QueuedConnection);
        });
}
