// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <memory>

class FichierDeMagasin;
class FileSerie;
struct sqlite3;

// Moves a connection's write-ahead log into the store file on a worker of its own, instead of on
// the thread that committed. SQLite otherwise copies the log into the file (and syncs it) inside
// the commit that brings the log past its threshold: on the main thread, a save of a few rows then
// holds the windows for the copy of a thousand pages. Watched here, the connection never copies
// the log itself; past the same threshold, a passive checkpoint on another connection does it,
// without waiting on the connection's readers or writers. At most one is queued at a time.
class PointsDeControleDeFond {
public:
    // The log's size, in pages, from which a checkpoint is asked (SQLite's own default).
    static constexpr int seuilEnPages = 1000;

    // `ouvrir` gives the worker its own connection on the same store, on the worker's thread.
    explicit PointsDeControleDeFond(std::function<FichierDeMagasin()> ouvrir);
    // Waits for a checkpoint under way, then closes the worker's connection on its thread.
    ~PointsDeControleDeFond();
    PointsDeControleDeFond(const PointsDeControleDeFond&) = delete;
    PointsDeControleDeFond& operator=(const PointsDeControleDeFond&) = delete;

    // From now on `connexion` leaves its log to this worker. The connection must be closed before
    // this object goes.
    void surveiller(sqlite3* connexion);

private:
    static int apresUnCommit(void* moi, sqlite3* connexion, const char* base, int pages);
    void demander();

    struct Etat;
    std::shared_ptr<Etat> etat;
    std::atomic<bool> demande{false};  // one is queued and not started
    std::atomic<bool> demandes{false}; // one was ever queued
    std::unique_ptr<FileSerie> file;   // last: its thread stops before the rest goes
};
