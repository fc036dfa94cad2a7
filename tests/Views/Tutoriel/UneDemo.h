// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Views/Tutoriel/PhotosDeDemo.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

// The demo photos as the tutorial's library gives them: in a store in memory, over a picture.
struct UneDemo {
    // Declared ahead of chemin, whose initializer calls it: members are built in the order of
    // their declaration. The folder is removed, picture included, when this object ends, so the
    // photo's path is good only while the object lives.
    QTemporaryDir dossier;
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    std::shared_ptr<Photo> photo;
    QString chemin = dossier.filePath(QStringLiteral("demo-phare.jpg"));

    UneDemo()
    {
        // The record repeats the 320 x 200 of this image below; change both together.
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        image.save(chemin, "JPEG");
        photo = std::make_shared<Photo>(QStringLiteral("PHARE.jpg"), chemin, QStringLiteral("jpg"));
        photo->setPixelWidth(320);
        photo->setPixelHeight(200);
        conteneur->mainContext().insert(photo);
        // Registered by its identifier, once the record is in the main context.
        PhotosDeDemo::inscrire({photo->identifier()});
    }
};
