// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/Enregistrement.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/PreviewLoader.h"
#include "Views/Browsing/ThumbnailCache.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/BibliothequeTemporaire.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>

// Photos of a library of their own, with real JPEG files and thumbnail files beside the store;
// the process-wide image caches start and end empty and idle.
struct PhotosDeTest : BibliothequeTemporaire {
    PhotosDeTest() : BibliothequeTemporaire(QStringLiteral("Pictavo/default.store"))
    {
        configurerLeDossierDesVignettes(*conteneur);
        viderLesCaches();
    }
    ~PhotosDeTest() { viderLesCaches(); }

    static void viderLesCaches()
    {
        ThumbnailCache::queue().waitForDone();
        PreviewLoader::partage().attendre();
        CacheDeVignettes::partage().toutRetirer();
        PreviewLoader::partage().toutRetirer();
    }

    static QByteArray jpeg(int largeur, int hauteur, const QColor& couleur = QColor(200, 40, 40))
    {
        // The colour with a fine pattern, so that most of the file is scan data.
        // Row by row: the tests' code is not optimised, and some photos have millions of pixels.
        QImage image(largeur, hauteur, QImage::Format_RGB32);
        const QRgb claire = couleur.rgb();
        const QRgb sombre = couleur.darker(115).rgb();
        for (int y = 0; y < hauteur; ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < largeur; ++x)
                ligne[x] = ((x / 2 + y / 2) % 2) ? claire : sombre;
        }
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "JPEG", 90);
        return octets;
    }

    static void ecrire(const QString& chemin, const QByteArray& octets)
    {
        QDir().mkpath(QFileInfo(chemin).path());
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(octets);
    }

    // A photo of the library whose file is a JPEG of that size (recorded as its pixel size).
    std::shared_ptr<Photo> photo(int largeur, int hauteur, const QColor& couleur = QColor(200, 40, 40))
    {
        const QString nom = QStringLiteral("IMG_%1.jpg").arg(++numero);
        const QString chemin = dossier.path() + QStringLiteral("/Photos/") + nom;
        ecrire(chemin, jpeg(largeur, hauteur, couleur));
        auto p = std::make_shared<Photo>(nom, chemin, QStringLiteral("jpg"));
        p->setPixelWidth(largeur);
        p->setPixelHeight(hauteur);
        conteneur->mainContext().insert(p);
        EXPECT_TRUE(Enregistrement::save(conteneur->mainContext()));
        return p;
    }

    static QByteArray vignetteSurDisque(const QUuid& id)
    {
        QFile fichier(cheminDeLaVignette(id));
        if (!fichier.open(QIODevice::ReadOnly))
            return {};
        return fichier.readAll();
    }

    int numero = 0;
};
