// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// The system log (syslog, read through journald). Lines are written as given; the callers start
// them with "Pictavo — ".
namespace JournalSysteme {
void erreur(const QString& ligne);
void avertissement(const QString& ligne);
void information(const QString& ligne);
} // namespace JournalSysteme
