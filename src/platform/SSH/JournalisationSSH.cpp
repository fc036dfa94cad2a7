// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SSH/JournalisationSSH.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

std::atomic<NettoyageDuJournalSSH> nettoyageDesLignes = nullptr;

// The library's messages never carry a password or a key; they may carry the server's words, which
// go through the cleaning set for them.
void versErreurStandard(int priorite, const char*, const char* message, void*)
{
    if (priorite > SSH_LOG_WARNING || message == nullptr)
        return;
    const NettoyageDuJournalSSH nettoyage = nettoyageDesLignes.load();
    if (nettoyage == nullptr) {
        std::fprintf(stderr, "libssh: (%zu bytes)\n", std::strlen(message));
        return;
    }
    const QByteArray ligne = nettoyage(QString::fromUtf8(message)).toUtf8();
    std::fprintf(stderr, "libssh: %s\n", ligne.constData());
}

} // namespace

void nettoyerLeJournalSSH(NettoyageDuJournalSSH nettoyage)
{
    nettoyageDesLignes.store(nettoyage);
}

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
