// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/FileDAppels.h"

#include <QMetaMethod>

FileDAppels::~FileDAppels()
{
    // Taken once more before the calls still queued are dropped with their events.
    const std::lock_guard garde(verrou);
}

void FileDAppels::poster(std::function<void()> appel)
{
    // Posted under the lock that vider() takes first: the event Qt makes here is handed over
    // before the other thread runs or frees it, in a way the sanitizer sees.
    static const QMetaMethod methodeVider = staticMetaObject.method(staticMetaObject.indexOfMethod("vider()"));
    const std::lock_guard garde(verrou);
    enAttente.push_back(std::move(appel));
    if (enAttente.size() == 1)
        methodeVider.invoke(this, Qt::QueuedConnection);
}

void FileDAppels::vider()
{
    std::vector<std::function<void()>> appels;
    {
        const std::lock_guard garde(verrou);
        appels.swap(enAttente);
    }
    for (auto& appel : appels)
        appel();
}
