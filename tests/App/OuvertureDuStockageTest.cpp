// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/OuvertureDuStockage.h"
#include "Library/Disque/DossierTemporaireDeLUtilisateur.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "support/DisquePleinDeTest.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using namespace Qt::StringLiterals;

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct TheLibraryStore : ::testing::Test {
    QTemporaryDir dossier;
    QString chemin = dossier.filePath(u"default.store"_s);
};

TEST_F(TheLibraryStore, opensTheFileAndReadsItsPhotos)
{
    auto ouverture = OuvertureDuStockage::ouvrir(chemin);
    auto* ouvert = std::get_if<StockageOuvert>(&ouverture);
    ASSERT_TRUE(ouvert);
    EXPECT_FALSE(ouvert->erreur);
    EXPECT_EQ(ouvert->conteneur->configuration().chemin, chemin);
    EXPECT_TRUE(ouvert->bibliotheque->photos().isEmpty());
}

// A file that cannot be opened: an empty library in memory, the reason kept for the window, the
// file left byte for byte, and the step before the first read not run on it.
TEST_F(TheLibraryStore, fallsBackToAnEmptyStoreInMemoryAndLeavesTheFileAsItWas)
{
    const QByteArray octets = QByteArray("SQLite format 3") + QByteArray(4081, '\x5a');
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    f.close();
    int avantLaLecture = 0;
    auto ouverture = OuvertureDuStockage::ouvrir(chemin, [&](ModelContainer&) { ++avantLaLecture; });
    auto* ouvert = std::get_if<StockageOuvert>(&ouverture);
    ASSERT_TRUE(ouvert);
    ASSERT_TRUE(ouvert->erreur);
    // The user reads the damaged library's sentence; the store's own step and SQLite's English
    // text go to the log only.
    EXPECT_EQ(*ouvert->erreur,
        (EchecDOuverture{EchecDOuverture::Cause::illisible, traduire(Enregistrement::texteDeLaBibliothequeAbimee())}));
    EXPECT_TRUE(ouvert->conteneur->configuration().enMemoire());
    // Its thumbnails go to the user's private temporary folder, nowhere near the file.
    EXPECT_EQ(QFileInfo(dossierDesVignettesPour(ouvert->conteneur->configuration())).absolutePath(),
        dossierTemporaireDeLUtilisateur());
    EXPECT_TRUE(ouvert->bibliotheque->photos().isEmpty());
    EXPECT_EQ(avantLaLecture, 0);
    EXPECT_EQ(lire(chemin), octets);
}

// When even the store in memory cannot be made, the start gets the reason to end with.
TEST_F(TheLibraryStore, givesTheReasonWhenTheStoreInMemoryFailsToo)
{
    int essais = 0;
    auto ouverture = OuvertureDuStockage::ouvrir(
        chemin, {}, [&](const ConfigurationDuStockage&) -> std::shared_ptr<ModelContainer> {
            ++essais;
            throw ErreurDeStockage(ErreurDeStockage::Genre::ouverture, 7, u"out of memory"_s);
        });
    const auto* echec = std::get_if<EchecDuStockage>(&ouverture);
    ASSERT_TRUE(echec);
    EXPECT_TRUE(echec->raison.contains(u"out of memory"_s));
    EXPECT_EQ(essais, 2);
}

// A new library on a full disk: the program's own sentence in the interface's language, not the
// store's step and SQLite's English text; the same when even the store in memory finds no room.
// A library on a volume mounted read-only reads well: it is said to be unwritable, not unreadable.
// One on a volume with no room left is said to be on a full disk, though it was made there before.
TEST_F(TheLibraryStore, saysALibraryOnAReadOnlyOrFullVolumeCannotBeWrittenRatherThanRead)
{
    for (const bool lectureSeule : {true, false}) {
        SCOPED_TRACE(lectureSeule ? "read-only" : "full");
        DisquePleinDeTest disque(dossier.filePath(lectureSeule ? u"seule"_s : u"pleine"_s), 1024 * 1024);
        if (!disque.pret())
            GTEST_SKIP() << disque.erreur().toStdString();
        const QString store = disque.dossier() + u"/Pictavo/default.store"_s;
        {
            auto premiere = OuvertureDuStockage::ouvrir(store);
            ASSERT_TRUE(std::get_if<StockageOuvert>(&premiere));
        }
        ASSERT_TRUE(lectureSeule ? disque.passerEnLectureSeule() : disque.remplir());
        const LangueInterface avant = langueCourante();
        definirLangueCourante(LangueInterface::anglais);
        const auto remettre = qScopeGuard([avant] { definirLangueCourante(avant); });

        auto ouverture = OuvertureDuStockage::ouvrir(store);
        auto* ouvert = std::get_if<StockageOuvert>(&ouverture);
        ASSERT_TRUE(ouvert);
        using Cause = EchecDOuverture::Cause;
        EXPECT_EQ(ouvert->erreur,
            lectureSeule ? (EchecDOuverture{Cause::lectureSeule,
                u"The library can be read but not written: its disk or folder is read-only (%1)."_s.arg(store)})
                         : (EchecDOuverture{Cause::disquePlein,
                             traduire(u"Le disque est plein : la bibliothèque ne peut pas être créée ni enregistrée. "
                                      u"Libérez de la place sur le disque, puis relancez Pictavo."_s)}));
    }
}

TEST_F(TheLibraryStore, saysTheDiskIsFullWhenANewLibraryCannotBeMadeThere)
{
    DisquePleinDeTest disque(dossier.filePath(u"plein"_s), 256 * 1024);
    if (!disque.pret())
        GTEST_SKIP() << disque.erreur().toStdString();
    ASSERT_TRUE(disque.remplir());
    const QString phrase = traduire(u"Le disque est plein : la bibliothèque ne peut pas être créée ni enregistrée. "
                                    u"Libérez de la place sur le disque, puis relancez Pictavo."_s);

    auto ouverture = OuvertureDuStockage::ouvrir(disque.dossier() + u"/Pictavo/default.store"_s);
    auto* ouvert = std::get_if<StockageOuvert>(&ouverture);
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(ouvert->erreur, (EchecDOuverture{EchecDOuverture::Cause::disquePlein, phrase}));
    EXPECT_TRUE(ouvert->conteneur->configuration().enMemoire());

    // The store in memory works in a file of the temporary folder: there too, no room.
    const QByteArray temporaire = qgetenv("TMPDIR");
    qputenv("TMPDIR", disque.dossier().toUtf8());
    auto sansPlace = OuvertureDuStockage::ouvrir(disque.dossier() + u"/Pictavo/default.store"_s);
    qputenv("TMPDIR", temporaire);
    auto* echec = std::get_if<EchecDuStockage>(&sansPlace);
    ASSERT_TRUE(echec);
    EXPECT_EQ(echec->raison, phrase);
}

} // namespace
