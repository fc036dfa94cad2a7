// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result/Resultat.h"

#include <QString>
#include <QStringList>

class FabriqueDeVuesWeb;

// The module of the sign-in window's web view, loaded when that window first opens: the program
// starts without the web engine and the libraries it pulls in. Main thread only.
class ChargeurDuModuleWeb {
public:
    // The module's file name.
    static const QString fichier;

    // The module's views, loaded once; or the user's text saying that the module is missing or
    // cannot be loaded, and where it was looked for. A failed load is tried again next time.
    [[nodiscard]] static Resultat<FabriqueDeVuesWeb*, QString> fabrique();

    // Where the module is looked for, in order: beside the program, in the installation's
    // lib/pictavo beside its bin, then the build's own folder (before installation).
    [[nodiscard]] static QStringList dossiers();

    // Tests only: looks for the module in these folders alone (empty: the usual ones), from the
    // next call on.
    static void chercherEnTestDans(const QStringList& dossiers);
};
