// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/DelegueDeLApp.h"

#include "App/ArgumentsDeLancement.h"
#include "App/FichiersAOuvrir.h"
#include "Service/RetoursDeConnexion.h"
#include "platform/Threads/FilPrincipal.h"

#include <QDir>

void DelegueDeLApp::ouvrir(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    FilPrincipal::plusTard([urls] { FichiersAOuvrir::shared().ajouter(urls); });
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
    recevoir(arguments, QDir::rootPath());
}

void DelegueDeLApp::activer(const QString& jeton)
{
    Q_EMIT activationDemandee(jeton);
}
