// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ValidationRetenue.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// Blocks a commit by means of flags shared by the whole program under one mutex. `ouverture` runs
// for each new connection and puts `validation` on it; once `armer` has been called, the next
// commit takes the flag and waits for `relacher` or the time limit. The hook then returns 0, which
// lets the commit go through.
struct Etat {
    std::mutex verrou;
    std::condition_variable signal;
    bool armee = false;
    bool tenue = false;
    bool relachee = false;
};

Etat& etat()
{
    static Etat e;
    return e;
}

int validation(void*)
{
    Etat& e = etat();
    std::unique_lock tenue(e.verrou);
    if (!std::exchange(e.armee, false))
        return 0;
    e.tenue = true;
    // Waiting gives up the mutex, so `tient` and `relacher` can run on another thread meanwhile.
    e.signal.wait_for(tenue, std::chrono::seconds(5), [&] { return e.relachee; });
    e.tenue = false;
    return 0;
}

int ouverture(sqlite3* base, const char**, const void*)
{
    sqlite3_commit_hook(base, &validation, nullptr);
    return SQLITE_OK;
}

} // namespace

ValidationRetenue::ValidationRetenue()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&ouverture));
}

ValidationRetenue::~ValidationRetenue()
{
    relacher();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&ouverture));
}

void ValidationRetenue::armer()
{
    const std::lock_guard tenue(etat().verrou);
    etat().armee = true;
    etat().relachee = false;
}

void ValidationRetenue::relacher()
{
    {
        const std::lock_guard tenue(etat().verrou);
        etat().relachee = true;
    }
    etat().signal.notify_all();
}

bool ValidationRetenue::tient() const
{
    const std::lock_guard tenue(etat().verrou);
    return etat().tenue;
}
