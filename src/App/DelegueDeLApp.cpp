// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/DelegueDeLApp.h"

#include "App/ArgumentsDeLancement.h"
#include "App/FichiersAOuvrir.h"
#include "Service/RetoursDeConnexion.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/FileSerie.h"

#include <QDir>

namespace {

// The hand-overs of files, launch after launch, in the order they came: a later launch's list is
// sorted here, off the main thread, and every list reaches the main thread in that order.
FileSerie& remises()
{
    static FileSerie file(QStringLiteral("pictavo.remises"));
    return file;
}

} // namespace

void DelegueDeLApp::ouvrir(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    remises().ajouter([urls] { FilPrincipal::plusTard([urls] { FichiersAOuvrir::shared().ajouter(urls); }); });
}

void DelegueDeLApp::recevoir(const QStringList& arguments, const QString& dossierCourant)
{
    const ArgumentsDeLancement tries = ArgumentsDeLancement::trier(arguments, dossierCourant);
    ouvrir(tries.fichiers);
    if (!tries.liens.isEmpty())
        RetoursDeConnexion::recevoir(tries.liens);
}

void DelegueDeLApp::recevoirDUnAutreLancement(const QStringList& arguments)
{
    // A later launch may hand over a great many paths (100,000 sorted here held the window 20 s,
    // inside the bus call): the call returns at once, and they are sorted on the queue of
    // hand-overs.
    remises().ajouter([arguments] {
        ArgumentsDeLancement tries = ArgumentsDeLancement::trier(arguments, QDir::rootPath());
        FilPrincipal::plusTard([tries = std::move(tries)] {
            if (!tries.fichiers.isEmpty())
                FichiersAOuvrir::shared().ajouter(tries.fichiers);
            if (!tries.liens.isEmpty())
                RetoursDeConnexion::recevoir(tries.liens);
        });
    });
}

void DelegueDeLApp::activer(const QString& jeton)
{
    Q_EMIT activationDemandee(jeton);
}
