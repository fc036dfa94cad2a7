// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BibliothequeTemporaire.h"

#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QDir>
#include <QFileInfo>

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
    conteneur.reset();
    conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
}
