// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// One exiftool kept running for the whole test program, in its -stay_open mode: each command is
// written to it as lines of arguments and answered as if exiftool had been run with them. Starting
// exiftool costs a fifth of a second of CPU in Perl, more than most of the reads the tests ask of it.
namespace ExiftoolOuvert {

struct Resultat {
    QByteArray sortie;  // the standard output of the command
    QByteArray erreurs; // its standard error
    int etat = 0;       // the exit status exiftool would have ended with
};

// Runs exiftool with the arguments. Empty when an argument cannot be written as one line that
// exiftool reads back unchanged: the caller then runs exiftool itself. When exiftool does not answer
// within a minute, or could not be started, the status is -1 and the errors say why; a stopped
// exiftool is started again by the next call.
[[nodiscard]] std::optional<Resultat> executer(const QStringList& arguments);

} // namespace ExiftoolOuvert
