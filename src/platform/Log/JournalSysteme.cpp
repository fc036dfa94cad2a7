// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Log/JournalSysteme.h"

#include <QString>

#include <syslog.h>

namespace JournalSysteme {

namespace {
void ecrire(int priorite, const QString& ligne)
{
    syslog(priorite, "%s", ligne.toUtf8().constData());
}
} // namespace

void erreur(const QString& ligne)
{
    ecrire(LOG_ERR, ligne);
}

void avertissement(const QString& ligne)
{
    ecrire(LOG_WARNING, ligne);
}

void information(const QString& ligne)
{
    ecrire(LOG_INFO, ligne);
}

} // namespace JournalSysteme
