// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/ImportService.h"
#include "Files/Import/Importeur.h"

#include "Files/AtelierDImages.h"
#include "Library/Disque/SignetsDeFichiers.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/CheminsDesTests.h"
#include "support/DisquePleinDeTest.h"
#include "support/FinDeTache.h"
#include "support/OctetsLus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stop_token>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// A folder tree of photo files, imported into a store of its own.
struct AnImport : ::testing::Test {
    QTemporaryDir dossier;
    AtelierDImages atelier;
    QString racine = atelier.chemin(u"photos"_s);
    std::shared_ptr<ModelContainer> conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.filePath(u"bib/default.store"_s)));
    UserDefaults defauts{dossier.filePath(u"reglages.json"_s)};
    AppSettings reglages{defauts, {u"fr"_s}};
    ImportService service;

    void SetUp() override
    {
        definirLeDossierDesVignettes(dossier.filePath(u"vignettes"_s));
        reglages.setDefaultPseudonym(u"Pseudo par défaut"_s);
        reglages.setDefaultCredit(u"Crédit par défaut"_s);
    }
    void TearDown() override
    {
        attendreLesSignets();
        QCoreApplication::processEvents();
    }

    QString chemin(const QString& relatif) const { return racine + u'/' + relatif; }
    QString image(const QString& relatif, const QStringList& etiquettes = {})
    {
        QDir().mkpath(QFileInfo(chemin(relatif)).path());
        return atelier.image(u"photos/"_s + relatif, 60, 40, etiquettes);
    }
    // A photo of the image `nom` in the library's main context, saved.
    std::shared_ptr<Photo> photoEnregistree(const QString& nom)
    {
        auto photo = std::make_shared<Photo>(nom, image(nom), u"jpg"_s);
        conteneur->mainContext().insert(photo);
        EXPECT_TRUE(Enregistrement::save(conteneur->mainContext()));
        return photo;
    }
    void fichier(const QString& relatif, const QByteArray& octets)
    {
        QDir().mkpath(QFileInfo(chemin(relatif)).path());
        atelier.fichier(u"photos/"_s + relatif, octets);
    }
    int importer(const QStringList& chemins, const std::optional<QString>& nomDuLot = std::nullopt,
        const BatchValues& valeurs = {})
    {
        return finDe(service.importFiles(chemins, valeurs, nomDuLot, conteneur->mainContext(), reglages));
    }
    // The library's photos by main file name, once the actor's saves have reached the main context.
    QHash<QString, std::shared_ptr<Photo>> photos()
    {
        QCoreApplication::processEvents();
        QHash<QString, std::shared_ptr<Photo>> parNom;
        for (const auto& photo : conteneur->mainContext().fetch<Photo>())
            parNom.insert(photo->fileName(), photo);
        return parNom;
    }
    void arbre()
    {
        fichier(u"paire/DSC_1.dng"_s, AtelierDImages::dng());
        image(u"paire/DSC_1.jpg"_s,
            {u"-IPTC:Caption-Abstract=A red boat in the harbour of Marseille"_s, u"-IPTC:Keywords=boat"_s,
                u"-IPTC:Keywords=red"_s, u"-IPTC:Keywords=harbour"_s, u"-IPTC:Keywords=Marseille"_s,
                u"-IPTC:Keywords=sea"_s, u"-IPTC:By-line=Marie Curie"_s, u"-IPTC:City=Marseille"_s});
        fichier(u"paire/scan.dng"_s, AtelierDImages::dng());
        image(u"paire/scan.tif"_s);
        fichier(u"seule/solo.dng"_s, AtelierDImages::dng());
        image(u".cache.jpg"_s);
        fichier(u"mauvais/broken.jpg"_s, "not a picture at all");
        fichier(u"mauvais/empty.jpg"_s, {});
        image(u"x/same.jpg"_s);
        image(u"y/same.jpg"_s);
        ASSERT_TRUE(QFile::link(atelier.chemin(u"ailleurs"_s), chemin(u"lien"_s)));
        QDir().mkpath(atelier.chemin(u"ailleurs"_s));
        atelier.image(u"ailleurs/outside.jpg"_s, 60, 40);
    }
};

} // namespace

TEST_F(AnImport, countsPairsDuplicatesAndUnreadableFilesAndTakesTheFieldsOfTheFiles)
{
    arbre();
    EXPECT_EQ(importer({racine}), 4);
    EXPECT_FALSE(service.isImporting());
    EXPECT_EQ(service.totalToImport(), 7);
    EXPECT_EQ(service.importedCount(), 7);
    EXPECT_EQ(service.skippedDuplicates(), QStringList{u"same.jpg"_s});
    EXPECT_EQ(service.skippedUnreadable(), (QStringList{u"broken.jpg"_s, u"empty.jpg"_s}));
    EXPECT_EQ(service.currentFileName(), u""_s);
    EXPECT_EQ(service.lastImportedIDs().size(), 4);

    const auto parNom = photos();
    ASSERT_EQ(parNom.size(), 4);
    ASSERT_TRUE(parNom.contains(u"DSC_1.dng"_s));
    const Photo& dsc = *parNom.value(u"DSC_1.dng"_s);
    EXPECT_TRUE(dsc.isRaw());
    EXPECT_EQ(dsc.companionPath(), chemin(u"paire/DSC_1.jpg"_s));
    EXPECT_EQ(dsc.captionEN(), u"A red boat in the harbour of Marseille"_s);
    EXPECT_EQ(dsc.tagsEN().size(), 5);
    EXPECT_EQ(dsc.pseudonym(), u"Marie Curie"_s);
    EXPECT_EQ(dsc.credit(), u"Crédit par défaut"_s);
    EXPECT_EQ(dsc.city(), u"Marseille"_s);
    EXPECT_EQ(dsc.status(), PhotoStatus::pret);
    EXPECT_EQ(dsc.importBatchName(), racine);
    EXPECT_TRUE(QFile::exists(cheminDeLaVignette(dsc.identifier())));

    ASSERT_TRUE(parNom.contains(u"scan.dng"_s));
    EXPECT_EQ(parNom.value(u"scan.dng"_s)->companionPath(), chemin(u"paire/scan.tif"_s));
    EXPECT_EQ(parNom.value(u"scan.dng"_s)->status(), PhotoStatus::aTraiter);
    EXPECT_EQ(parNom.value(u"scan.dng"_s)->pseudonym(), u"Pseudo par défaut"_s);
    ASSERT_TRUE(parNom.contains(u"same.jpg"_s));
    EXPECT_EQ(parNom.value(u"same.jpg"_s)->filePath(), chemin(u"x/same.jpg"_s));
    EXPECT_EQ(parNom.value(u"solo.dng"_s)->companionPath(), u""_s);
    EXPECT_FALSE(parNom.contains(u".cache.jpg"_s));
    EXPECT_FALSE(parNom.contains(u"outside.jpg"_s));
}

TEST_F(AnImport, runAgainSkipsEverythingAndGivesALoneRawTheImageThatArrivedSince)
{
    arbre();
    ASSERT_EQ(importer({racine}), 4);
    image(u"seule/solo.jpg"_s, {u"-IPTC:Caption-Abstract=Alone on the beach"_s, u"-IPTC:ObjectName=Solitude"_s});

    EXPECT_EQ(importer({racine}, u"second"_s), 0);
    EXPECT_EQ(service.skippedDuplicates(),
        (QStringList{u"DSC_1.dng"_s, u"same.jpg"_s, u"same.jpg"_s, u"scan.dng"_s, u"solo.dng"_s}));
    EXPECT_EQ(service.importedCount(), 7);
    EXPECT_TRUE(service.lastImportedIDs().isEmpty());

    const auto parNom = photos();
    EXPECT_EQ(parNom.size(), 4);
    const Photo& solo = *parNom.value(u"solo.dng"_s);
    EXPECT_EQ(solo.companionPath(), chemin(u"seule/solo.jpg"_s));
    EXPECT_EQ(solo.captionEN(), u"Alone on the beach"_s);
    EXPECT_EQ(solo.titre(), u"Solitude"_s);
    EXPECT_EQ(solo.importBatchName(), racine); // the completion leaves the batch alone
}

TEST_F(AnImport, thatIsStoppedAfterItsFirstChunkKeepsThePhotosOfThatChunk)
{
    const QString modele = image(u"lot/p00.jpg"_s);
    for (int n = 1; n < 45; ++n)
        ASSERT_TRUE(QFile::copy(modele, chemin(u"lot/p%1.jpg"_s.arg(n, 2, 10, QChar(u'0')))));
    std::vector<QString> noms;
    std::function<void()> suivre = [&] {
        suivreLesChangements([&] { (void)service.currentFileName(); },
            [&] {
                noms.push_back(service.currentFileName());
                service.setArretDemande(true);
            });
    };
    suivre();
    EXPECT_EQ(importer({chemin(u"lot"_s)}), 40);
    EXPECT_EQ(service.totalToImport(), 45);
    EXPECT_EQ(service.importedCount(), 40);
    ASSERT_FALSE(noms.empty());
    EXPECT_EQ(noms.front(), u"p39.jpg"_s);
    EXPECT_EQ(photos().size(), 40);
    EXPECT_EQ(photos().value(u"p00.jpg"_s)->importBatchName(), chemin(u"lot"_s));
}

TEST_F(AnImport, thatCannotSaveRemovesTheThumbnailsOfWhatItLostAndRaisesTheSaveProblem)
{
    image(u"a.jpg"_s);
    image(u"b.jpg"_s);
    sqlite3* autre = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dossier.filePath(u"bib/default.store"_s)).constData(), &autre), SQLITE_OK);
    sqlite3_exec(autre, "CREATE TRIGGER refus BEFORE INSERT ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'disque plein'); END;",
        nullptr, nullptr, nullptr);

    EXPECT_EQ(importer({racine}), 0);
    EXPECT_TRUE(service.echecDEnregistrement());
    EXPECT_TRUE(service.lastImportedIDs().isEmpty());
    EXPECT_TRUE(Enregistrement::shared().probleme().has_value());
    EXPECT_TRUE(QDir(dossierDesVignettes()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(photos().isEmpty());

    sqlite3_exec(autre, "DROP TRIGGER refus;", nullptr, nullptr, nullptr);
    sqlite3_close(autre);
    EXPECT_TRUE(Enregistrement::save(conteneur->mainContext()));
    EXPECT_EQ(importer({racine}), 2);
    EXPECT_FALSE(service.echecDEnregistrement());
}

TEST_F(AnImport, ofNothingReturnsAtOnceAndASecondRunWhileOneGoesOnChangesNothing)
{
    EXPECT_EQ(importer({}), 0);
    EXPECT_EQ(importer({dossier.filePath(u"disparu"_s)}), 0);
    EXPECT_EQ(service.totalToImport(), 0);
    EXPECT_FALSE(service.isImporting());

    image(u"a.jpg"_s);
    auto premiere = service.importFiles({racine}, {}, std::nullopt, conteneur->mainContext(), reglages);
    ASSERT_TRUE(service.isImporting());
    EXPECT_EQ(finDe(service.importFiles({racine}, {}, std::nullopt, conteneur->mainContext(), reglages)), 0);
    EXPECT_TRUE(service.isImporting());
    EXPECT_EQ(finDe(std::move(premiere)), 1);
}

TEST_F(AnImport, appliesTheBatchNameAndTheBatchValuesOverWhatTheFileCarries)
{
    image(u"a.jpg"_s, {u"-IPTC:City=Lyon"_s});
    BatchValues valeurs;
    valeurs.city = u"Paris"_s;
    EXPECT_EQ(importer({racine}, u"Reportage"_s, valeurs), 1);
    const Photo& a = *photos().value(u"a.jpg"_s);
    EXPECT_EQ(a.importBatchName(), u"Reportage"_s);
    EXPECT_EQ(a.city(), u"Paris"_s);
}

TEST(TheDuplicateTest, skipsByPathOrNameAndCompletesPhotosThatLackTheirCompanion)
{
    const QUuid cr2 = QUuid::createUuid(), jpg = QUuid::createUuid(), deja = QUuid::createUuid();
    const QList<CheminsDUnePhoto> bibliotheque{
        {cr2, u"/a/a.cr2"_s, u""_s},
        {jpg, u"/b/b.jpg"_s, u""_s},
        {deja, u"/c/c.cr2"_s, u"/c/c.jpg"_s},
        {QUuid::createUuid(), u"/d/img_0001.jpg"_s, u""_s},
    };
    using C = ImportService::Candidate;
    const QList<C> candidats{
        {u"/a/a.cr2"_s, u"/a/a.jpg"_s, u"/a"_s},
        {u"/b/b.cr2"_s, u"/b/b.jpg"_s, u"/b"_s},
        {u"/c/c.cr2"_s, u"/c/c.jpg"_s, u"/c"_s},
        {u"/e/IMG_0001.JPG"_s, std::nullopt, u"/e"_s},
        {u"/x/IMG_7.jpg"_s, std::nullopt, u"/x"_s},
        {u"/y/IMG_7.jpg"_s, std::nullopt, u"/y"_s},
        {u"/z/new.jpg"_s, std::nullopt, u"/z"_s},
    };
    const Importeur::Tri tri = Importeur::trier(candidats, bibliotheque);
    EXPECT_EQ(tri.aImporter, (QList<C>{candidats.at(4), candidats.at(6)}));
    EXPECT_EQ(tri.doublons, (QStringList{u"a.cr2"_s, u"b.cr2"_s, u"c.cr2"_s, u"IMG_0001.JPG"_s, u"IMG_7.jpg"_s}));
    EXPECT_EQ(tri.paires, (QList<ImportService::PaireDeCompletion>{{cr2, u"/a/a.jpg"_s}, {jpg, u"/b/b.cr2"_s}}));

    const Importeur::Tri vide = Importeur::trier(candidats.mid(4, 1), {});
    EXPECT_EQ(vide.aImporter.size(), 1);
    EXPECT_TRUE(vide.doublons.isEmpty());
}

// The window's start-up chores stop the pass when the window goes: the check of the files, already
// on a worker, comes back to a context that may be gone, and must leave it and its photos alone.
TEST_F(AnImport, missingFilePassStoppedDuringItsCheckMarksAndSavesNothing)
{
    ModelContext& contexte = conteneur->mainContext();
    const auto photo = photoEnregistree(u"parti.jpg"_s);
    ASSERT_TRUE(QFile::remove(photo->filePath()));

    std::stop_source arret;
    auto passe = ImportService::refreshMissingFiles(contexte, arret.get_token());
    arret.request_stop(); // before the loop brings the check back
    finDe(std::move(passe));
    EXPECT_FALSE(photo->fileIsMissing());
    EXPECT_FALSE(contexte.hasChanges());
}

TEST_F(AnImport, missingFilePassMarksPhotosWhoseFileIsGoneAndUnmarksThemWhenItIsBack)
{
    ModelContext& contexte = conteneur->mainContext();
    const auto photo = photoEnregistree(u"ici.jpg"_s);
    const QString present = photo->filePath();

    finDe(ImportService::refreshMissingFiles(contexte));
    EXPECT_FALSE(photo->fileIsMissing());
    EXPECT_FALSE(contexte.hasChanges());

    ASSERT_TRUE(QFile::rename(present, present + u".bak"_s));
    finDe(ImportService::refreshMissingFiles(contexte));
    EXPECT_TRUE(photo->fileIsMissing());
    EXPECT_FALSE(contexte.hasChanges()); // saved

    ASSERT_TRUE(QFile::rename(present + u".bak"_s, present));
    finDe(ImportService::refreshMissingFiles(contexte));
    EXPECT_FALSE(photo->fileIsMissing());
}

// Files that are not plain photos never hold the import up: a named pipe (opening it would wait
// for a writer for ever), a huge sparse file that only bears the extension, a folder named like a
// photo. Each is reported, and the photos around them are imported; a photo whose name is not
// valid UTF-8 is reported as such, not as unreadable.
TEST_F(AnImport, readsOnlyRegularFilesAndReportsWhatItCannotRead)
{
    image(u"bon.jpg"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(chemin(u"tube.jpg"_s)).constData(), 0600), 0);
    {
        QFile creux(chemin(u"creux.jpg"_s));
        ASSERT_TRUE(creux.open(QIODevice::WriteOnly));
        ASSERT_TRUE(creux.resize(qint64{2} << 30));
    }
    ASSERT_TRUE(QDir().mkpath(chemin(u"dossier.jpg"_s)));
    const QByteArray latin1 = QFile::encodeName(racine) + "/caf\xe9.jpg";
    const QString modele = atelier.image(u"modele.jpg"_s, 60, 40);
    ASSERT_EQ(::link(QFile::encodeName(modele).constData(), latin1.constData()), 0);

    const int importees = importer({racine});
    QStringList noms = photos().keys();
    noms.sort();
    QStringList illisibles = service.skippedUnreadable();
    illisibles.sort();
    EXPECT_TRUE(noms.contains(u"bon.jpg"_s)) << noms.join(u", "_s).toStdString();
    EXPECT_EQ(illisibles, (QStringList{u"dossier.jpg"_s, u"tube.jpg"_s}));
    EXPECT_EQ(service.skippedTooLarge(), QStringList{u"creux.jpg"_s});
    EXPECT_EQ(service.skippedUnnamable(), QStringList{u"caf\uFFFD.jpg"_s});
    EXPECT_EQ(importees + illisibles.size() + service.skippedTooLarge().size() + service.skippedUnnamable().size(),
        service.totalToImport())
        << "every candidate is imported or reported: " << noms.join(u", "_s).toStdString();
    EXPECT_EQ(service.totalToImport(), 5) << "bon, café, tube, creux, dossier";
    ::unlink(latin1.constData()); // out of reach of Qt's removal of the folder
}

// A JPEG of metadata alone (Exiv2's table.jpg: IIM, EXIF and a comment, no frame, no scan) becomes a
// photo with its texts and no thumbnail, as one whose image cannot be decoded; a JPEG that ends at
// once, with nothing in it, is still unreadable.
TEST_F(AnImport, makesAPhotoWithoutAPictureOfAJpegOfMetadataAlone)
{
    QFile table(QString::fromUtf8(CheminsDesTests::fixtures()) + u"/exiv2/table.jpg"_s);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    fichier(u"table.jpg"_s, table.readAll());
    fichier(u"rien.jpg"_s, QByteArray("\xFF\xD8\xFF\xD9", 4));

    EXPECT_EQ(importer({racine}), 1);
    EXPECT_EQ(service.skippedUnreadable(), QStringList{u"rien.jpg"_s});
    const auto parNom = photos();
    ASSERT_TRUE(parNom.contains(u"table.jpg"_s));
    const Photo& photo = *parNom.value(u"table.jpg"_s);
    EXPECT_EQ(photo.captionEN(), u"Smiley green faced dude (iptc caption)"_s);
    EXPECT_EQ(photo.tagsEN(), (QStringList{u"Green"_s, u"Smiley"_s, u"Dude"_s}));
    EXPECT_EQ(photo.city(), u"Seattle"_s);
    EXPECT_EQ(photo.pixelWidth(), 0);
    EXPECT_FALSE(QFile::exists(cheminDeLaVignette(photo.identifier())));
}

// Sparse files beside a good photo: one of 2 GB is set aside from its size, one of 600 MB from its
// first segments that lead into zeros, and one of 600 MB that begins with a photo cut before its
// end (a download preallocated and never finished) from its holes, before any reader runs; none is
// read (the count of bytes read by the process, not a time).
TEST_F(AnImport, setsAsideASparseFileFromItsSizeAndFirstSegmentsWithoutReadingIt)
{
    image(u"bon.jpg"_s);
    QFile photo(image(u"photo.jpg"_s));
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    const QByteArray debutDeJPEG("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    const struct {
        QString nom;
        QByteArray debut;
        qint64 taille;
    } creux[] = {{u"creux.jpg"_s, debutDeJPEG, qint64{2} << 30}, {u"trou.jpg"_s, debutDeJPEG, qint64{600} << 20},
        {u"telechargement.jpg"_s, photo.readAll().chopped(2), qint64{600} << 20}};
    ASSERT_TRUE(photo.remove());
    for (const auto& [nom, debut, taille] : creux) {
        QFile fichier(chemin(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        ASSERT_EQ(fichier.write(debut), debut.size());
        ASSERT_TRUE(fichier.resize(taille));
    }
    const qint64 avant = octetsLus();
    ASSERT_GE(avant, 0) << "no read count for this process";
    EXPECT_EQ(importer({racine}), 1);
    EXPECT_LT(octetsLus() - avant, qint64{64} << 20) << "the sparse files were read";
    EXPECT_EQ(photos().keys(), QStringList{u"bon.jpg"_s});
    EXPECT_EQ(service.skippedTooLarge(), QStringList{u"creux.jpg"_s});
    // Below the bound, unreadable as images are: the first segments of one lead into zeros, the
    // other is mostly holes.
    EXPECT_EQ(service.skippedUnreadable(), (QStringList{u"telechargement.jpg"_s, u"trou.jpg"_s}));
}

// A stopped import tells how many candidates it left unread; one that ran to its end, none.
TEST_F(AnImport, thatIsStoppedCountsTheFilesItLeft)
{
    const QString modele = image(u"lot/p00.jpg"_s);
    for (int n = 1; n < 45; ++n)
        ASSERT_TRUE(QFile::copy(modele, chemin(u"lot/p%1.jpg"_s.arg(n, 2, 10, QChar(u'0')))));
    suivreLesChangements([&] { (void)service.currentFileName(); }, [&] { service.setArretDemande(true); });
    EXPECT_EQ(importer({chemin(u"lot"_s)}), 40);
    EXPECT_EQ(service.laissesParLArret(), 5);
    EXPECT_EQ(importer({chemin(u"lot"_s)}), 5);
    EXPECT_EQ(service.laissesParLArret(), 0);
}

// Importing into a library on a full disk imports nothing, and says why with the program's own
// sentence, not nothing.
TEST_F(AnImport, intoALibraryOnAFullDiskSaysTheDiskIsFull)
{
    DisquePleinDeTest disque(dossier.filePath(u"plein"_s), 512 * 1024);
    if (!disque.pret())
        GTEST_SKIP() << disque.erreur().toStdString();
    auto plein = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(disque.dossier() + u"/default.store"_s));
    for (int n = 0; n < 3; ++n)
        image(u"p%1.jpg"_s.arg(n));
    ASSERT_TRUE(disque.remplir());

    EXPECT_EQ(finDe(service.importFiles({racine}, {}, std::nullopt, plein->mainContext(), reglages)), 0);
    EXPECT_TRUE(service.echecDEnregistrement());
    EXPECT_TRUE(service.lastImportedIDs().isEmpty());
    constexpr int disquePlein = 13; // SQLITE_FULL
    // The full disk named by its mount point.
    EXPECT_EQ(Enregistrement::shared().probleme(),
        formaterTraduit(Enregistrement::texteDuProbleme(disquePlein, false), {disque.dossier()}));
}

// A stop reaches the readers of a chunk: no candidate is begun once it is raised, so an import
// ends after the files already being read, not after the whole chunk.
TEST_F(AnImport, readsNoFurtherCandidateOfAChunkOnceStopped)
{
    QList<ImportService::Candidate> candidats;
    for (int n = 0; n < 3; ++n)
        candidats.push_back({image(u"s%1.jpg"_s.arg(n)), std::nullopt, racine});
    auto arret = std::make_shared<std::atomic<bool>>(false);
    const QList<ImportService::ScannedFile> tous = finDe(ImportService::scanner(candidats, arret));
    ASSERT_EQ(tous.size(), 3);
    EXPECT_EQ(tous.at(2).url, candidats.at(2).url);
    arret->store(true);
    EXPECT_TRUE(finDe(ImportService::scanner(candidats, arret)).isEmpty());
}
