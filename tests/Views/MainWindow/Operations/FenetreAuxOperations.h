// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/Bibliotheque.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Operations/OperationsSurLesPhotos.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"
#include "support/HorlogeFactice.h"

#include "Views/support/EntourageDeFenetre.h"
#include "Views/support/Instantanes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

// A real main window over a temporary library whose photos point at real files of a temporary
// folder; the window's operations are made again over its state with the Trash a test chooses.
struct FenetreAuxOperations : ::testing::Test, BibliothequeTemporaire, EntourageDeFenetre {
    QTemporaryDir fichiers;
    HorlogeFactice horloge;
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<FenetrePrincipale> fenetre;
    QHash<QString, QUuid> ids;
    LangueInterface langueAvant = langueCourante();

    void SetUp() override
    {
        preparerLEntourage();
        definirLangueCourante(LangueInterface::francais);
    }

    void TearDown() override
    {
        fenetre.reset();
        bibliotheque.reset();
        definirLangueCourante(langueAvant);
    }

    QString chemin(const QString& nom) const { return fichiers.filePath(nom); }

    void ecrire(const QString& nom, const QByteArray& contenu = "bytes")
    {
        QFile f(chemin(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }

    // A photo of the letter whose main file is `nom` (written on disk unless `surLeDisque` is false).
    std::shared_ptr<Photo> ajouter(const QString& lettre, const QString& nom, bool surLeDisque = true)
    {
        if (surLeDisque)
            ecrire(nom, lettre.toUtf8());
        auto photo = std::make_shared<Photo>(nom, chemin(nom), nom.section(QLatin1Char('.'), -1).toLower());
        photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + ids.size(), Qt::UTC));
        ids.insert(lettre, photo->identifier());
        contexte().insert(photo);
        return photo;
    }

    // Saves the photos added and opens the window over them.
    void ouvrir()
    {
        contexte().save();
        bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        fenetre = std::make_unique<FenetrePrincipale>(environnementDeLaFenetre(*bibliotheque, contexte(), horloge));
        fenetre->resize(1200, 800);
        tourner();
    }

    // The window's operations with this Trash.
    std::unique_ptr<OperationsSurLesPhotos> operations(MiseDesFichiers::Mettre mettre = Trash::mettre)
    {
        return std::make_unique<OperationsSurLesPhotos>(OperationsSurLesPhotos::Environnement{
            fenetre->etat(), contexte(), &fenetre->annulations(), *reglages, *etiquettes, std::move(mettre)});
    }

    RootView& etat() const { return fenetre->etat(); }
    QUndoStack& pile() const { return fenetre->annulations(); }

    std::shared_ptr<Photo> photo(const QString& lettre) const
    {
        for (const auto& p : bibliotheque->photos())
            if (p->identifier() == ids.value(lettre))
                return p;
        return nullptr;
    }

    QList<std::shared_ptr<Photo>> photos(const QString& lettres) const
    {
        QList<std::shared_ptr<Photo>> resultat;
        for (const QChar lettre : lettres)
            resultat.push_back(photo(lettre));
        return resultat;
    }

    // The letters of the photos in the library, in letter order.
    QString presentes() const
    {
        QString resultat;
        for (const auto& p : bibliotheque->photos())
            resultat += ids.key(p->identifier(), QStringLiteral("?"));
        std::sort(resultat.begin(), resultat.end());
        return resultat;
    }

    static void tourner(int fois = 3)
    {
        for (int i = 0; i < fois; ++i)
            QCoreApplication::processEvents();
    }
};
