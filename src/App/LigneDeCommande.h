// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The options of the program's command line, read before anything else runs: "-h" or "--help"
// asks for the usage; any other argument that begins with "-" is an option the program does not
// know. Files, folders and "pictavo:" addresses are left to ArgumentsDeLancement. Pure.
struct LigneDeCommande {
    enum class Suite { lancer, aide, erreur };

    Suite suite = Suite::lancer;
    // The first option not known, for Suite::erreur.
    QString optionInconnue;

    // `arguments`: the launch's own, without the program's name (the toolkit's own options
    // already taken out).
    [[nodiscard]] static LigneDeCommande lire(const QStringList& arguments);
    // The usage, as "--help" prints it.
    [[nodiscard]] static QString usage();
    // What the program prints for an option it does not know: the error, then the usage.
    [[nodiscard]] QString erreur() const;

    // The exit status of a command line that is not understood.
    static constexpr int statutDErreur = 2;
};
