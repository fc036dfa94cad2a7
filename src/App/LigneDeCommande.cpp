// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/LigneDeCommande.h"

using namespace Qt::StringLiterals;

// Sorts the launch's arguments in one pass and builds the texts printed in answer. A help option
// wins wherever it stands: "-x --help" ends as Suite::aide, with "-x" still in optionInconnue.
LigneDeCommande LigneDeCommande::lire(const QStringList& arguments)
{
    LigneDeCommande ligne;
    for (const QString& argument : arguments) {
        if (argument == u"-h"_s || argument == u"--help"_s) {
            ligne.suite = Suite::aide;
            return ligne;
        }
        // Only the first unknown option is kept: after "-x", a "-y" finds suite at erreur and is
        // passed over, while the loop goes on looking for a help option.
        if (argument.startsWith(u'-') && ligne.suite == Suite::lancer) {
            ligne.suite = Suite::erreur;
            ligne.optionInconnue = argument;
        }
    }
    return ligne;
}

QString LigneDeCommande::usage()
{
    return u"Usage: pictavo [OPTION] [FILE | FOLDER | pictavo:ADDRESS]...\n"
           "Opens the Pictavo photo library. The photo files and folders given are imported into it;\n"
           "a running Pictavo receives them instead of a second copy starting.\n"
           "\n"
           "Options:\n"
           "  -h, --help    print this help and exit\n"_s;
}

QString LigneDeCommande::erreur() const
{
    return u"pictavo: unknown option '%1'\n"_s.arg(optionInconnue) + usage();
}
