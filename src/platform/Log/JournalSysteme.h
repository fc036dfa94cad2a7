// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// The system log (syslog, read through journald). Lines are written as given; the callers start
// them with "Pictavo — ".
namespace JournalSysteme {
void erreur(const QString& ligne);
void avertissement(const QString& ligne);
void information(const QString& ligne);

// For the tests: while one is installed, each line also goes to `ecoute` with its syslog
// priority, on the thread that wrote it. nullptr removes it.
using Ecoute = void (*)(int priorite, const QString& ligne);
void ecouterEnTest(Ecoute ecoute);
} // namespace JournalSysteme
