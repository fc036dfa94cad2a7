// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Holds the next commit of any store connection opened while it lives, inside SQLite's COMMIT, on
// the thread that runs it, until released (five seconds at most): SQLite calls the commit hook it
// puts on each connection there. One at a time.
class ValidationRetenue {
public:
    ValidationRetenue();
    ~ValidationRetenue();
    ValidationRetenue(const ValidationRetenue&) = delete;
    ValidationRetenue& operator=(const ValidationRetenue&) = delete;

    // The next commit is held.
    void armer();
    void relacher();
    // A commit is held now.
    [[nodiscard]] bool tient() const;
};
