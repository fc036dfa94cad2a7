// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

namespace FilPrincipal {

// True on the thread of the application object (the GUI thread).
bool estCourant();

// Ends the program when called off the main thread, in every build: for code whose state belongs
// to the main thread. `qui` names the caller in the message.
void exiger(const char* qui);

// Runs `travail` on the main thread: at once when already there, otherwise queued.
void executer(std::function<void()> travail);

// Queues `travail` for a later turn of the main thread's event loop, even from the main thread.
void plusTard(std::function<void()> travail);

// Runs `travail` on the main thread after `millisecondes`. When `contexte` is given and destroyed
// first, nothing runs.
void apresDelai(int millisecondes, std::function<void()> travail, const QObject* contexte = nullptr);

} // namespace FilPrincipal
