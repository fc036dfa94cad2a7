// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/LectureDeLOffre.h"

#include "Service/PVAccount.h"

QCoro::Task<void> relireLOffre(PVAccount& compte, std::stop_token jeton, std::function<void(bool)> enLecture)
{
    enLecture(true);
    // Named: GCC 12 mishandles temporaries with destructors inside a co_await.
    QCoro::Task<void> lecture = compte.actualiserOffre(jeton);
    co_await std::move(lecture);
    if (jeton.stop_requested())
        co_return;
    enLecture(false);
}
