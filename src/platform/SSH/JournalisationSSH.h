// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Sets up the SSH library's logging: errors only, on standard error. The first call in the
// process initialises the library; every call sets the calling thread up too (the library keeps
// its log level per thread). Cheap after the first call; safe on any thread.
void journalisationSSH();

// How a line of the library's log is made fit to print. The library's messages quote what the
// server sent (its banner, its disconnection reason, its status messages): escape sequences,
// carriage returns and pages of text that would reach the terminal as they are. Until one is set,
// a line is replaced by a notice of its length. Set once at start-up; safe on any thread.
using NettoyageDuJournalSSH = QString (*)(const QString&);
void nettoyerLeJournalSSH(NettoyageDuJournalSSH nettoyage);
