// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/FichiersAOuvrir.h"

// Holds the pending list and sends each change through setUrls, the one place that compares,
// stores and signals.
FichiersAOuvrir& FichiersAOuvrir::shared()
{
    static FichiersAOuvrir* instance = new FichiersAOuvrir; // kept for the life of the process
    return *instance;
}

void FichiersAOuvrir::setUrls(const QList<QUrl>& urls)
{
    if (urls == urls_)
        return;
    urls_ = urls;
    Q_EMIT urlsChangees();
}

void FichiersAOuvrir::ajouter(const QList<QUrl>& nouvelles)
{
    setUrls(urls_ + nouvelles);
}

QList<QUrl> FichiersAOuvrir::prendre()
{
    // Copied before the list is emptied: setUrls emits urlsChangees at once, and a listener that
    // calls prendre again finds an empty list, which signals nothing more.
    QList<QUrl> pris = urls_;
    setUrls({});
    return pris;
}
