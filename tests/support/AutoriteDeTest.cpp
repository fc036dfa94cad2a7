// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AutoriteDeTest.h"
#include "support/CheminsDesTests.h"

#include <QFile>

#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs the script and waits for its end. Through posix_spawn rather than QProcess: after QProcess
// starts a child, the thread sanitizer no longer sees the locks the calling thread takes, and the
// network tests run under it.
bool faire(const QByteArray& dossier)
{
    QByteArray programme = "bash";
    QByteArray script = CheminsDesTests::scriptDeLAutorite();
    QByteArray cible = dossier;
    char* arguments[] = {programme.data(), script.data(), cible.data(), nullptr};
    pid_t enfant = 0;
    if (posix_spawnp(&enfant, programme.constData(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    int etat = 0;
    while (waitpid(enfant, &etat, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
}

} // namespace

const QString& AutoriteDeTest::dossier()
{
    static const QString chemin
        = faire(CheminsDesTests::autorite()) ? QFile::decodeName(CheminsDesTests::autorite()) : QString();
    return chemin;
}
