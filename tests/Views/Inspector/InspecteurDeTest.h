// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/EditionsDUnePhoto.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUndoStack>

#include "support/BibliothequeTemporaire.h"

#include <gtest/gtest.h>

#include <memory>

// A library on a temporary store file, settings of their own in a French interface, a window's
// undo stack and the inspector's edits showing one photo (`photo`, stored with "Avant" as title).
struct InspecteurDeTest : BibliothequeTemporaire {
    InspecteurDeTest() : defaults(reglages.filePath(QStringLiteral("reglages.json"))), settings(defaults, {u"fr"_qs})
    {
        settings.setLangueInterface(LangueInterface::francais);
        photo = nouvellePhoto(QStringLiteral("a.jpg"));
        editions.montrer(photo);
    }

    std::shared_ptr<Photo> nouvellePhoto(const QString& nom)
    {
        auto nouvelle = std::make_shared<Photo>(nom, QStringLiteral("/photos/") + nom, QStringLiteral("jpg"));
        nouvelle->setTitre(QStringLiteral("Avant"));
        contexte().insert(nouvelle);
        contexte().save();
        return nouvelle;
    }

    // The photo as stored, read by a context of its own.
    std::shared_ptr<Photo> enBase(const std::shared_ptr<Photo>& laPhoto)
    {
        lecteur = conteneur->nouveauContexte();
        const auto photos = lecteur->fetch<Photo>(QSet<QUuid>{laPhoto->identifier()});
        return photos.isEmpty() ? nullptr : photos.front();
    }

    // A change left unsaved: it stays pending until something saves the context.
    void laisserEnAttente() { photo->setNotes(photo->notes() + QStringLiteral("+")); }
    [[nodiscard]] bool enregistre() { return !contexte().hasChanges(); }

    // Lets the change feeds deliver (one turn of the loop, and the one it queues).
    static void laisserPasser()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir reglages;
    UserDefaults defaults;
    AppSettings settings;
    QUndoStack pile;
    EditionsDUnePhoto editions{contexte(), &pile, settings};
    std::shared_ptr<Photo> photo;
    std::unique_ptr<ModelContext> lecteur;
};
