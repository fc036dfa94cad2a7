// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A library store in a scratch folder of its own, open from the start and removed with the folder.
struct MagasinTemporaire {
    QTemporaryDir dossier;
    ConfigurationDuStockage configuration;
    std::shared_ptr<ModelContainer> conteneur;

    // An empty store, or a copy of the store file given (closed, so that its log is folded in).
    explicit MagasinTemporaire(const QString& copieDe = {})
        : configuration(ConfigurationDuStockage::fichier(dossier.filePath(QStringLiteral("default.store"))))
    {
        if (!copieDe.isEmpty())
            QFile::copy(copieDe, configuration.chemin);
        conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), configuration);
    }

    // Inserts the photos that `photo` makes for 0 to nombre - 1 and saves them in one go; returns
    // their identifiers in that order.
    template <class Fabrique>
    std::vector<QUuid> remplir(int nombre, Fabrique&& photo)
    {
        std::vector<QUuid> identifiants;
        identifiants.reserve(nombre);
        auto& contexte = conteneur->mainContext();
        for (int i = 0; i < nombre; ++i) {
            std::shared_ptr<Photo> nouvelle = photo(i);
            identifiants.push_back(nouvelle->identifier());
            contexte.insert(nouvelle);
        }
        contexte.save();
        return identifiants;
    }

    // The store closed and opened again, as at a start of the program: nothing of it is left in
    // memory, and its records are read from the file again, the values they keep out of memory
    // until asked included.
    void rouvrir()
    {
        conteneur.reset();
        conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), configuration);
    }
};
