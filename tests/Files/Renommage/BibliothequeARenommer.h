// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/Renommage/AccesAuDisque.h"
#include "Files/Renommage/RenameService.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

// A disk whose locks, read-only folders and failing moves a test decides; everything else is the
// real disk.
class DisqueDeTest : public AccesAuDisque {
public:
    QSet<QString> verrouilles;
    QSet<QString> dossiersEnLectureSeule;
    // The next move to one of these fails with EACCES (once for each).
    mutable QSet<QString> destinationsRefusees;

    [[nodiscard]] bool verrouille(const QString& chemin) const override { return verrouilles.contains(chemin); }
    [[nodiscard]] bool dossierModifiable(const QString& dossier) const override
    {
        return !dossiersEnLectureSeule.contains(dossier);
    }
    [[nodiscard]] std::optional<ErreurSysteme> deplacer(
        const QString& source, const QString& destination) const override
    {
        if (destinationsRefusees.remove(destination))
            return ErreurSysteme::depuisErrno(EACCES);
        return AccesAuDisque::deplacer(source, destination);
    }
};

// A folder of photo files and a library whose photos point at them. The journal folder is cleared
// before each test.
struct UneBibliothequeARenommer : ::testing::Test {
    QTemporaryDir racine;
    QString dossier = racine.path() + QStringLiteral("/Photos");
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    DisqueDeTest disque;

    void SetUp() override
    {
        QDir().mkpath(dossier);
        QDir(RenameService::dossierDesJournaux()).removeRecursively();
    }

    ModelContext& contexte() { return conteneur->mainContext(); }

    [[nodiscard]] QString chemin(const QString& nom) const { return dossier + u'/' + nom; }

    // Writes a file whose content is its name, so that a test can tell where each file went.
    void ecrire(const QString& nom, const QByteArray& contenu = {}) const
    {
        QFile fichier(chemin(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(contenu.isEmpty() ? nom.toUtf8() : contenu);
    }

    // The content of a file, or "(none)" when it is missing.
    [[nodiscard]] QByteArray contenu(const QString& nom) const
    {
        QFile fichier(chemin(nom));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArrayLiteral("(none)");
    }

    // The names in the photo folder, hidden ones included, sorted.
    [[nodiscard]] QStringList noms() const { return QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // A photo in the library whose main file (written to disk) is `nom`, with an optional companion.
    std::shared_ptr<Photo> photo(const QString& nom, const QString& jumeau = {})
    {
        ecrire(nom);
        auto photo = std::make_shared<Photo>(nom, chemin(nom), QFileInfo(nom).suffix().toLower());
        if (!jumeau.isEmpty()) {
            ecrire(jumeau);
            photo->setCompanionPath(chemin(jumeau));
        }
        contexte().insert(photo);
        EXPECT_TRUE(Enregistrement::save(contexte()));
        return photo;
    }

    [[nodiscard]] static QStringList journaux() { return RenameService::journauxEnAttente(); }
};
