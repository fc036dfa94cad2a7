// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Log/JournalSysteme.h"

#include <QString>

#include <atomic>

#include <syslog.h>

namespace JournalSysteme {

namespace {
// Every level passes through one function that writes to syslog, then calls the test listener if
// one is set.
std::atomic<Ecoute> ecouteDeTest{nullptr};

void ecrire(int priorite, const QString& ligne)
{
    // The text is an argument, not the format, so a percent sign in it prints as is.
    syslog(priorite, "%s", ligne.toUtf8().constData());
    if (const Ecoute ecoute = ecouteDeTest.load())
        ecoute(priorite, ligne);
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

void ecouterEnTest(Ecoute ecoute)
{
    ecouteDeTest.store(ecoute);
}

} // namespace JournalSysteme
