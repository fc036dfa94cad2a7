// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BibliothequeTemporaire.h"

#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

BibliothequeTemporaire::BibliothequeTemporaire(const QString& nom) : chemin(dossier.filePath(nom))
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    rouvrir();
}

BibliothequeTemporaire::BibliothequeTemporaire(EnMemoire)
    : conteneur(ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire()))
{
}

BibliothequeTemporaire::~BibliothequeTemporaire() = default;

ModelContext& BibliothequeTemporaire::contexte()
{
    return conteneur->mainContext();
}

void BibliothequeTemporaire::rouvrir()
{
    // A save's delivery under way on the store's thread may keep the container a moment longer;
    // its connections close, and the write-ahead log goes into the file, only when it is gone.
    // A test that then writes the file itself must find it whole and closed.
    const std::weak_ptr<ModelContainer> ancien = conteneur;
    conteneur.reset();
    const QString journal = chemin + QStringLiteral("-wal");
    const QDeadlineTimer limite(60'000); // a net, not a measure
    while ((!ancien.expired() || QFile::exists(journal)) && !limite.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
}
