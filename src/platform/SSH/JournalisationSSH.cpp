// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SSH/JournalisationSSH.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>

#include <cstdio>
#include <mutex>

namespace {

// The library's messages never carry a password or a key.
void versErreurStandard(int priorite, const char*, const char* message, void*)
{
    if (priorite > SSH_LOG_WARNING)
        return;
    std::fprintf(stderr, "libssh: %s\n", message);
}

} // namespace

void journalisationSSH()
{
    static std::once_flag une;
    std::call_once(une, [] { ssh_init(); });
    thread_local bool fait = false;
    if (fait)
        return;
    fait = true;
    // The library's lowest level: its warnings, which are where its errors are logged.
    ssh_set_log_level(SSH_LOG_WARNING);
    ssh_set_log_callback(versErreurStandard);
}
