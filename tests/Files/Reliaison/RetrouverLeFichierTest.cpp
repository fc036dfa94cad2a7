// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Disque/SignetsDeFichiers.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Bookmarks/SignetDeFichier.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Photo files under a temporary folder, and photos whose bookmarks were made where the files were.
struct AMovedPhoto : ::testing::Test {
    // Each test gets its own fixture, so this folder starts empty and is removed with everything
    // in it when the test ends. Paths given to the helpers are relative to it.
    QTemporaryDir racine;

    [[nodiscard]] QString chemin(const QString& relatif) const { return racine.path() + u'/' + relatif; }

    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and
    // the calling test carries on. The content is the relative path, so two files written here
    // differ.
    void ecrire(const QString& relatif) const
    {
        QDir().mkpath(QFileInfo(chemin(relatif)).path());
        QFile fichier(chemin(relatif));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(relatif.toUtf8());
    }

    void deplacer(const QString& de, const QString& vers) const
    {
        // A rename does not create folders, so the destination's parent has to exist first.
        QDir().mkpath(QFileInfo(chemin(vers)).path());
        // QFile::rename refuses to overwrite, so this also fails when the destination already
        // exists.
        ASSERT_TRUE(QFile::rename(chemin(de), chemin(vers)));
    }

    // A photo of `principal` (bookmarked) with an optional companion.
    std::shared_ptr<Photo> photo(const QString& principal, const QString& jumeau = {}) const
    {
        ecrire(principal);
        auto photo = std::make_shared<Photo>(QFileInfo(principal).fileName(), chemin(principal), QStringLiteral("cr2"));
        if (!jumeau.isEmpty()) {
            ecrire(jumeau);
            photo->setCompanionPath(chemin(jumeau));
        }
        // The bookmark is taken while the file is still at its first place, so tests must call
        // photo() before deplacer().
        photo->setBookmark(SignetDeFichier::creer(chemin(principal))->donnees());
        // Set in advance, so that a false value later shows that relinking cleared it.
        photo->setFileIsMissing(true);
        return photo;
    }
};

TEST_F(AMovedPhoto, isNotRelinkedWithoutABookmarkOrAFile)
{
    // The file is still at its recorded path here: without a bookmark, even that is not enough to
    // relink.
    auto sansSignet = photo(QStringLiteral("a/x.CR2"));
    sansSignet->setBookmark(std::nullopt);
    EXPECT_FALSE(sansSignet->retrouverLeFichier());

    // The reverse case: the bookmark is there but its file is gone. The path and the missing flag
    // must stay as they were.
    auto effacee = photo(QStringLiteral("a/y.CR2"));
    QFile::remove(chemin(QStringLiteral("a/y.CR2")));
    EXPECT_FALSE(effacee->retrouverLeFichier());
    EXPECT_TRUE(effacee->fileIsMissing());
    EXPECT_EQ(effacee->filePath(), chemin(QStringLiteral("a/y.CR2")));
}

TEST_F(AMovedPhoto, isRelinkedWithItsCompanionWhereverItWent)
{
    struct Cas {
        const char* nom;
        QString versPrincipal;
        QString versJumeau; // empty: the companion stays
        QString jumeauAttendu;
    };
    // The companion is found beside the main file under its new base name, as when x.CR2 becomes
    // y.CR2 and x.jpg becomes y.jpg. When it did not follow, its old path is kept.
    const QList<Cas> cas{
        {"moved together", QStringLiteral("b/x.CR2"), QStringLiteral("b/x.jpg"), QStringLiteral("b/x.jpg")},
        {"companion stayed", QStringLiteral("b/x.CR2"), QString(), QStringLiteral("a/x.jpg")},
        {"renamed together", QStringLiteral("a/y.CR2"), QStringLiteral("a/y.jpg"), QStringLiteral("a/y.jpg")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one folder. The first leaves b/x.CR2 behind, and the second moves a file
        // to that same path, which the rename would refuse. The root goes too, hence the mkpath.
        QDir(racine.path()).removeRecursively();
        QDir().mkpath(racine.path());
        auto p = photo(QStringLiteral("a/x.CR2"), QStringLiteral("a/x.jpg"));
        deplacer(QStringLiteral("a/x.CR2"), c.versPrincipal);
        if (!c.versJumeau.isEmpty())
            deplacer(QStringLiteral("a/x.jpg"), c.versJumeau);

        EXPECT_TRUE(p->retrouverLeFichier());
        EXPECT_EQ(p->filePath(), chemin(c.versPrincipal));
        EXPECT_EQ(p->fileName(), QFileInfo(c.versPrincipal).fileName());
        EXPECT_EQ(p->companionPath(), chemin(c.jumeauAttendu));
        EXPECT_FALSE(p->fileIsMissing());
    }
}

TEST_F(AMovedPhoto, losesOnlyTheNotFoundErrorInAnyLanguage)
{
    // The error is stored in its English translation, not in the French source text, and must
    // still be recognised. Relinking then clears it and sets the status to "aTraiter".
    auto anglaise = photo(QStringLiteral("a/x.CR2"));
    anglaise->setStatusRaw(QStringLiteral("erreur"));
    anglaise->setAnalysisError(
        traduireEn(LangueInterface::anglais, QStringLiteral("Fichier introuvable à l'emplacement d'origine.")));
    // An error unrelated to the missing file survives, with its status, although the relink itself
    // succeeds.
    auto autre = photo(QStringLiteral("a/y.CR2"));
    autre->setStatusRaw(QStringLiteral("erreur"));
    autre->setAnalysisError(QStringLiteral("quota dépassé"));

    EXPECT_TRUE(anglaise->retrouverLeFichier());
    EXPECT_EQ(anglaise->statusRaw(), QStringLiteral("aTraiter"));
    EXPECT_FALSE(anglaise->analysisError());
    EXPECT_TRUE(autre->retrouverLeFichier());
    EXPECT_EQ(autre->statusRaw(), QStringLiteral("erreur"));
    EXPECT_EQ(autre->analysisError(), QStringLiteral("quota dépassé"));
}

TEST_F(AMovedPhoto, getsANewBookmarkOnlyWhenTheOldOneNamesAnotherPlace)
{
    auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    auto deplacee = photo(QStringLiteral("a/x.CR2"));
    auto restee = photo(QStringLiteral("a/y.CR2"));
    conteneur->mainContext().insert(deplacee);
    conteneur->mainContext().insert(restee);
    ASSERT_TRUE(Enregistrement::save(conteneur->mainContext()));
    // Kept from before the relink, to show that the bookmark of a file that did not move stays
    // identical byte for byte.
    const QByteArray signetRestee = *restee->bookmark();
    deplacer(QStringLiteral("a/x.CR2"), QStringLiteral("b/z.CR2"));

    EXPECT_TRUE(deplacee->retrouverLeFichier());
    EXPECT_TRUE(restee->retrouverLeFichier());
    // The new bookmark is not read straight after the relink. Pending bookmark work is waited for
    // first, then the event loop runs, so that whatever it delivers is in place before the checks.
    attendreLesSignets();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(SignetDeFichier::depuisDonnees(*deplacee->bookmark())->chemin, chemin(QStringLiteral("b/z.CR2")));
    EXPECT_EQ(*restee->bookmark(), signetRestee);

    // A photo outside any library asks for nothing, and is relinked all the same.
    auto seule = photo(QStringLiteral("c/w.CR2"));
    deplacer(QStringLiteral("c/w.CR2"), QStringLiteral("d/w.CR2"));
    EXPECT_TRUE(seule->retrouverLeFichier());
    EXPECT_EQ(seule->filePath(), chemin(QStringLiteral("d/w.CR2")));
}

} // namespace
