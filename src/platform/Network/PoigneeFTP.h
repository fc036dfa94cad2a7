// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Network/RequeteFTP.h"
#include "platform/Network/ResultatFTP.h"

#include <mutex>
#include <stop_token>

// One FTP client of the transfer library, made by the first transfer. Transfers run one after
// the other on it and each finds the control connection (TLS included) that the one before left
// open, unless the server closed it.
class PoigneeFTP {
public:
    PoigneeFTP();
    ~PoigneeFTP();
    PoigneeFTP(const PoigneeFTP&) = delete;
    PoigneeFTP& operator=(const PoigneeFTP&) = delete;

    // Runs one transfer to its end on the calling thread, which it blocks, and closes the
    // request's file. A stop requested through `arret` ends it at its next progress report or
    // read (at least once a second) with CURLE_ABORTED_BY_CALLBACK. Never two at once.
    [[nodiscard]] ResultatFTP executer(RequeteFTP requete, const std::stop_token& arret = {});

    // Closes the connection; the next transfer makes a new client. Not while a transfer runs.
    void liberer();

private:
    std::mutex verrou;
    void* poignee = nullptr; // the library's handle; guarded by verrou
};
