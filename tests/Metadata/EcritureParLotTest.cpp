// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/EcritureParLot.h"
#include "Metadata/FamilleACopier.h"

#include "Library/Vignettes/Vignettes.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "SidecarsDeTest.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FilPrincipal.h"
#include "support/FinDeTache.h"
#include "support/ImagesDeTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using MetadataWriter::DemandeDEcriture;
using MetadataWriter::FichierEnEchec;
using MetadataWriter::Summary;

namespace {

// Runs whole batches of MetadataWriter::write against a library stored in SQLite and checks the
// summary, the progress and the files on disk. In the fixture, photo() saves a record and creates
// its files, then ecrire() runs the batch to its end and collects the progress in avancement.
// Records must be saved before the batch starts, since copying consults the library's stored
// paths. Tests of copies also compare the originals before and after. The tests without the
// fixture cover copies prepared for sending and the count of copies already present.
const QByteArray& jpegMinimal()
{
    static const QByteArray octets = ImagesDeTest::image(u"jpg"_s);
    return octets;
}
// RAW files are never read by the writer: any bytes stand for one.
const QByteArray raw = "raw sensor data";

// Creates the parent folders and replaces an existing file. The file is closed on return, so its
// bytes can be read at once.
void poser(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly)) << chemin.toStdString();
    fichier.write(octets);
}

// A missing file gives a marker text instead of empty bytes, so it cannot pass for an empty file
// in a comparison.
QByteArray contenu(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
}

// A thumbnail file for the photo, dated a day back.
QString vieilleVignette(const Photo& photo)
{
    EXPECT_TRUE(ecrireLaVignette("jpeg", photo.identifier()));
    const QString chemin = cheminDeLaVignette(photo.identifier());
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::ReadWrite));
    // The time can be set only on an open file, and ReadWrite keeps its content. A day back is
    // well outside the ten minutes that recente() accepts.
    fichier.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    return chemin;
}

// The ten-minute margin tells a thumbnail made during the test from one dated a day back, even on
// a slow machine.
bool recente(const QString& chemin)
{
    return QFileInfo(chemin).lastModified() > QDateTime::currentDateTime().addSecs(-600);
}

// Hidden files are included so that a leftover temporary file shows up; subfolders are not listed.
QStringList fichiersDe(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A library in a store of its own, with its photo files in "originaux" and a folder for copies.
class ABatchWrite : public ::testing::Test {
protected:
    // Declared in the order of their needs: the paths, the store and the settings file all lie
    // under this folder, which is removed last.
    QTemporaryDir racine;
    QString originaux = racine.filePath(u"originaux"_s);
    QString copies = racine.filePath(u"copies"_s);
    // The store is a real file, which lets a test open it through a second connection and alter
    // it.
    std::shared_ptr<ModelContainer> conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(racine.filePath(u"b.sqlite"_s)));
    UserDefaults defauts{racine.filePath(u"reglages.json"_s)};
    AppSettings reglages{defauts, {u"fr"_s}};
    JeuDeChamps jeu{u"lot"_s, {ChampXMP::titre, ChampXMP::legende}, LangueEcrite::anglais, u"/"_s};
    // Gathers (done, total) pairs and is not cleared between two calls of ecrire in one test.
    QList<std::pair<int, int>> avancement;

    void SetUp() override { QDir().mkpath(copies); }

    // A photo of the library whose files are written here (a twin when `jumeau` is given).
    std::shared_ptr<Photo> photo(
        const QString& chemin, const QByteArray& octets, const QString& jumeau = {}, bool surLeDisque = true)
    {
        const QFileInfo info(chemin);
        auto p = std::make_shared<Photo>(info.fileName(), chemin, info.suffix());
        // The file's base name ends the title, so a title read back tells which photo was written
        // there.
        p->setTitre(u"Port au crépuscule "_s + info.completeBaseName());
        p->setCaptionEN(u"Boats in the harbour"_s);
        if (surLeDisque)
            poser(chemin, octets);
        // The twin is written even when surLeDisque is false, which gives a photo whose main file
        // alone is missing.
        if (!jumeau.isEmpty()) {
            p->setCompanionPath(jumeau);
            poser(jumeau, jpegMinimal());
        }
        conteneur->mainContext().insert(p);
        // Saving puts the path in the store, where the batch looks for the library's files when it
        // makes copies.
        conteneur->mainContext().save();
        return p;
    }

    Summary ecrire(const QList<std::shared_ptr<Photo>>& photos, std::optional<QString> dossier, bool nouveauNom = false,
        std::stop_source* arret = nullptr)
    {
        DemandeDEcriture demande;
        demande.destination = std::move(dossier);
        demande.addUnderNewName = nouveauNom;
        // The stop is requested from inside the third progress report, after three photos have
        // been dealt with. That makes the point of cancellation the same on each run.
        demande.progress = [this, arret](int fait, int total) {
            avancement.append({fait, total});
            if (arret != nullptr && fait == 3)
                arret->request_stop();
        };
        // Waits for the batch to finish, so the request and the callback's captures outlive their
        // use. Without a source, the empty token can never ask for a stop.
        return finDe(
            MetadataWriter::write(photos, reglages, jeu, demande, arret ? arret->get_token() : std::stop_token()));
    }

    // The trash folder of the desktop's data location. An empty name gives the folder itself,
    // which the copy test uses to clear it.
    QString corbeille(const QString& nom) const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash/files/"_s + nom;
    }
};

// Three outcomes in one batch: a JPEG rewritten in place, a RAW described by a sidecar with its
// JPEG twin, and a missing RAW whose twin can still be written.
TEST_F(ABatchWrite, writesOriginalsAndTheirTwinsAndSortsEachPhotoByItsOutcome)
{
    const auto jpg = photo(originaux + u"/a.jpg"_s, jpegMinimal());
    const auto paire = photo(originaux + u"/r.CR2"_s, raw, originaux + u"/r.jpg"_s);
    const auto sansFichier = photo(originaux + u"/m.CR2"_s, raw, originaux + u"/m.jpg"_s, false);
    const QString vignette = vieilleVignette(*jpg);

    const Summary resume = ecrire({jpg, paire, sansFichier}, std::nullopt);
    EXPECT_TRUE(recente(vignette)) << "a photo rewritten in place has a fresh thumbnail";

    EXPECT_EQ(resume.written, 1);
    EXPECT_EQ(resume.sidecars, 1);
    // The twins r.jpg and m.jpg: the second counts although its RAW is missing.
    EXPECT_EQ(resume.companions, 2);
    EXPECT_EQ(resume.failures, (QList<FichierEnEchec>{{u"m.CR2"_s, u"fichier introuvable"_s}}));
    EXPECT_EQ(resume.succeededIDs, (QSet<QUuid>{jpg->identifier(), paire->identifier()}));
    // A photo with one file written and one failed is partial: it is absent from the succeeded
    // set, yet it receives a write date.
    EXPECT_EQ(resume.partialIDs, QSet<QUuid>{sansFichier->identifier()});
    ASSERT_EQ(resume.partialDetails.size(), 1);
    EXPECT_EQ(resume.partialDetails.first().fileName, u"m.CR2"_s);
    EXPECT_EQ(resume.partialDetails.first().succeeded, u"m.jpg"_s);
    EXPECT_EQ(resume.partialDetails.first().failed, joindreParTirets({u"m.CR2"_s, u"fichier introuvable"_s}));
    EXPECT_TRUE(resume.arret.isEmpty());
    for (const auto& p : {jpg, paire, sansFichier})
        EXPECT_TRUE(p->lastWrittenAt().has_value()) << p->fileName().toStdString();
    EXPECT_EQ(avancement, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    // The RAW keeps its bytes; its fields go to r.xmp beside it.
    EXPECT_EQ(contenu(originaux + u"/r.CR2"_s), raw);
    EXPECT_EQ(SidecarsDeTest::exiftool(originaux + u"/a.jpg"_s).value(u"XMP-dc:Title"_s), u"Port au crépuscule a"_s);
    EXPECT_EQ(SidecarsDeTest::exiv2(originaux + u"/r.xmp"_s).value(u"Xmp.dc.title"_s),
        u"lang=\"x-default\" Port au crépuscule r"_s);
    EXPECT_EQ(SidecarsDeTest::exiftool(originaux + u"/m.jpg"_s).value(u"XMP-dc:Title"_s), u"Port au crépuscule m"_s);
}

// The total is then 0, and the progress callback must not be called even once.
TEST_F(ABatchWrite, ofNoPhotoGivesAnEmptySummaryWithoutProgress)
{
    const Summary resume = ecrire({}, copies);
    EXPECT_EQ(
        resume.written + resume.sidecars + resume.companions + resume.copiesRemplacees + resume.copiesRenommees, 0);
    EXPECT_TRUE(resume.failures.isEmpty() && resume.succeededIDs.isEmpty() && resume.arret.isEmpty());
    EXPECT_TRUE(avancement.isEmpty());
}

// Copies land beside a stranger's file of the same name, another library photo's original and a
// second photo of the same name; the originals are never touched.
TEST_F(ABatchWrite, copiesUnderFreeNamesAndNeverOntoALibraryFile)
{
    struct Cas {
        bool nouveauNom;
        QStringList attendus;
        int remplacees;
        int renommees;
    };
    // When replacing, the stranger's a.jpg gives way to the first copy and the second takes
    // a-2.jpg: one replaced, two renamed with the pair. Under new names the stranger stays, so the
    // copies become a-2.jpg and a-3.jpg: three renamed. The pair moves to r-2 as a whole in both
    // modes, because r.jpg belongs to the library.
    const QList<Cas> table{
        {false,
            {u"a-2.jpg"_s, u"a.jpg"_s, u"r-2.CR2"_s, u"r-2.jpg"_s, u"r-2.xmp"_s, u"r-2.xmp.avant-pictavo"_s,
                u"r.jpg"_s},
            1, 2},
        {true,
            {u"a-2.jpg"_s, u"a-3.jpg"_s, u"a.jpg"_s, u"r-2.CR2"_s, u"r-2.jpg"_s, u"r-2.xmp"_s,
                u"r-2.xmp.avant-pictavo"_s, u"r.jpg"_s},
            0, 3},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nouveauNom ? "added under new names" : "replacing");
        QTemporaryDir ici;
        const QString dossier = ici.path();
        // Each pass has its own folder for originals, inside the target folder; fichiersDe lists
        // files alone, so it does not appear among the copies.
        originaux = ici.filePath(u"originaux"_s);
        // Placed on disk without a record, so the library does not know it and it may be replaced.
        poser(dossier + u"/a.jpg"_s, "a stranger's file");
        // This one has a record whose original lies in the target folder, so no copy may take its
        // name in either mode.
        const auto dansLeDossier = photo(dossier + u"/r.jpg"_s, jpegMinimal());
        const auto a = photo(originaux + u"/a.jpg"_s, jpegMinimal());
        const auto autreA = photo(originaux + u"/autre/a.jpg"_s, jpegMinimal());
        const auto paire = photo(originaux + u"/r.CR2"_s, raw, originaux + u"/r.jpg"_s);
        poser(originaux + u"/r.xmp"_s, SidecarsDeTest::etranger);
        // Taken before the batch, to be compared byte for byte once the copies are made.
        QMap<QString, QByteArray> avant;
        for (const QString& chemin : QStringList{dansLeDossier->filePath(), a->filePath(), autreA->filePath(),
                 paire->filePath(), paire->companionPath(), originaux + u"/r.xmp"_s})
            avant.insert(chemin, contenu(chemin));

        const QString vignette = vieilleVignette(*a);
        const Summary resume = ecrire({a, autreA, paire}, dossier, c.nouveauNom);
        EXPECT_FALSE(recente(vignette)) << "a written copy leaves the photo's thumbnail alone";

        QStringList trouves = fichiersDe(dossier);
        EXPECT_EQ(trouves, c.attendus);
        EXPECT_EQ(resume.copiesRemplacees, c.remplacees);
        EXPECT_EQ(resume.copiesRenommees, c.renommees);
        EXPECT_EQ(resume.written, 2);
        EXPECT_EQ(resume.sidecars, 1);
        EXPECT_EQ(resume.companions, 1);
        EXPECT_TRUE(resume.failures.isEmpty());
        EXPECT_EQ(resume.succeededIDs.size(), 3);
        for (auto it = avant.cbegin(); it != avant.cend(); ++it)
            EXPECT_EQ(contenu(it.key()), it.value()) << it.key().toStdString();
        // The comparison must be true when adding under new names and false when replacing.
        EXPECT_EQ(contenu(dossier + u"/a.jpg"_s) == "a stranger's file", c.nouveauNom);
        if (!c.nouveauNom) {
            // The replaced file is moved to the trash with its content intact, not deleted.
            EXPECT_EQ(contenu(corbeille(u"a.jpg"_s)), "a stranger's file");
        }
        // The RAW's own sidecar travelled with it and received the fields.
        const auto sidecar = SidecarsDeTest::exiftool(dossier + u"/r-2.xmp"_s);
        EXPECT_EQ(sidecar.value(u"XMP-dc:Title"_s), u"Port au crépuscule r"_s);
        EXPECT_EQ(
            SidecarsDeTest::exiftool(dossier + u"/r-2.jpg"_s).value(u"XMP-dc:Title"_s), u"Port au crépuscule r"_s);
        // Empties the trash so that an a.jpg from this pass cannot be mistaken for that of a later
        // one.
        QDir(corbeille({})).removeRecursively();
    }
}

// A refusal concerns one photo and does not end the batch: all three photos report progress and
// each has its own line among the failures.
TEST_F(ABatchWrite, refusesTheOriginalsOwnFolderAndAMissingFileOnePhotoAtATime)
{
    const auto a = photo(originaux + u"/a.jpg"_s, jpegMinimal());
    const auto b = photo(originaux + u"/b.jpg"_s, jpegMinimal());
    // Recorded but never created, and outside the chosen folder, so it fails for being missing and
    // not for its folder.
    const auto absente = photo(copies + u"/../ailleurs/c.jpg"_s, jpegMinimal(), {}, false);

    const Summary resume = ecrire({a, b, absente}, originaux);

    const QString refus = u"le dossier choisi est celui des originaux"_s;
    EXPECT_EQ(resume.failures,
        (QList<FichierEnEchec>{{u"a.jpg"_s, refus}, {u"b.jpg"_s, refus}, {u"c.jpg"_s, u"fichier introuvable"_s}}));
    EXPECT_TRUE(resume.succeededIDs.isEmpty() && resume.partialIDs.isEmpty());
    EXPECT_EQ(resume.written, 0);
    EXPECT_EQ(avancement.size(), 3);
    EXPECT_EQ(fichiersDe(originaux), (QStringList{u"a.jpg"_s, u"b.jpg"_s}));
    EXPECT_EQ(contenu(a->filePath()), jpegMinimal());
    EXPECT_FALSE(a->lastWrittenAt().has_value());
}

// When the library's paths cannot be read, a copy could land on another photo's original: the
// batch writes nothing at all.
TEST_F(ABatchWrite, intoCopiesStopsBeforeAnythingWhenTheLibrarysPathsCannotBeRead)
{
    const auto a = photo(originaux + u"/a.jpg"_s, jpegMinimal());
    sqlite3* base = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(racine.filePath(u"b.sqlite"_s)).constData(), &base), SQLITE_OK);
    // Renaming the table makes the query for paths fail while the file remains a valid database.
    // EXPECT lets the connection be closed even if this fails.
    EXPECT_EQ(sqlite3_exec(base, "ALTER TABLE ZPHOTO RENAME TO ZAILLEURS", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(base);

    const Summary resume = ecrire({a}, copies);

    EXPECT_TRUE(resume.arret.startsWith(u"Les fichiers de la bibliothèque n'ont pas pu être lus"_s))
        << resume.arret.toStdString();
    EXPECT_TRUE(fichiersDe(copies).isEmpty());
    EXPECT_TRUE(resume.failures.isEmpty() && resume.succeededIDs.isEmpty());
    EXPECT_TRUE(avancement.isEmpty());
}

TEST_F(ABatchWrite, stopsBeforeTheNextPhotoOnceCancelledAndLetsTheMainLoopRunAfterEveryFourth)
{
    QList<std::shared_ptr<Photo>> photos;
    for (int i = 0; i < 6; ++i)
        photos.append(photo(originaux + u"/p%1.jpg"_s.arg(i), jpegMinimal()));
    bool tourDeBoucle = false;
    // Queued on the main loop, this runs when the batch first gives the loop a turn. The flag
    // therefore shows, at each progress report, whether that turn has taken place.
    FilPrincipal::plusTard([&] { tourDeBoucle = true; });
    QList<bool> vus;
    DemandeDEcriture demande;
    demande.progress = [&](int, int) { vus.append(tourDeBoucle); };
    const Summary toutes = finDe(MetadataWriter::write(photos, reglages, jeu, demande));
    EXPECT_EQ(toutes.written, 6);
    // The first four reports come before the turn and the last two after it.
    EXPECT_EQ(vus, (QList<bool>{false, false, false, false, true, true}));

    std::stop_source arret;
    const Summary arretee = ecrire(photos, std::nullopt, false, &arret);
    EXPECT_EQ(arretee.written, 3);
    EXPECT_EQ(
        arretee.succeededIDs, (QSet<QUuid>{photos[0]->identifier(), photos[1]->identifier(), photos[2]->identifier()}));
    // Three and not nine: the first batch used its own callback and added nothing here.
    EXPECT_EQ(avancement.size(), 3);
}

// Each call returns the files fit to send and the lines describing failures. The photo's record
// points elsewhere, so the paths passed in decide what is written.
TEST(CopiesForSending, listTheFilesToSendAndTheFailedLines)
{
    QTemporaryDir dossier;
    const QString rawCopie = dossier.filePath(u"r.NEF"_s), jpgCopie = dossier.filePath(u"r.jpg"_s),
                  casse = dossier.filePath(u"x.jpg"_s);
    poser(rawCopie, raw);
    poser(jpgCopie, jpegMinimal());
    poser(casse, "pas une image");
    UserDefaults defauts(dossier.filePath(u"d.json"_s));
    AppSettings reglages(defauts, {u"fr"_s});
    Photo photo(u"r.NEF"_s, u"/ailleurs/r.NEF"_s, u"NEF"_s);
    photo.setTitre(u"Titre"_s);
    const auto jeu = JeuDeChamps::parDefaut();

    const auto [envoi, echecs] = MetadataWriter::prepareCopiesForSending(photo, rawCopie, jpgCopie, reglages, jeu);
    // A RAW copy is followed by the sidecar made for it, then by its twin.
    EXPECT_EQ(envoi, (QStringList{rawCopie, dossier.filePath(u"r.xmp"_s), jpgCopie}));
    EXPECT_TRUE(echecs.isEmpty());
    // Preparing copies for sending does not count as writing the photo, so its date stays unset.
    EXPECT_FALSE(photo.lastWrittenAt().has_value());

    // The unreadable main copy is left out of the list and reported, while the twin is still sent.
    const auto [seul, lignes] = MetadataWriter::prepareCopiesForSending(photo, casse, jpgCopie, reglages, jeu);
    EXPECT_EQ(seul, QStringList{jpgCopie});
    EXPECT_EQ(lignes, QStringList{joindreParTirets({u"x.jpg"_s, u"format illisible"_s})});

    const auto [principal, rien]
        = MetadataWriter::prepareCopiesForSending(photo, jpgCopie, std::nullopt, reglages, jeu);
    EXPECT_EQ(principal, QStringList{jpgCopie});
    EXPECT_TRUE(rien.isEmpty());
}

// Five photos aim at fewer distinct paths: IMG.JPG and img.jpg count as one, and the two RAW files
// x.CR2 and x.NEF share the sidecar x.xmp.
TEST(CopiesAlreadyPresent, countEachTargetPathOnceWhateverItsLetterCase)
{
    QTemporaryDir ici;
    const QString dossier = ici.filePath(u"copies"_s);
    const auto photoEn = [&](const QString& chemin) {
        poser(chemin, raw);
        return std::make_shared<Photo>(QFileInfo(chemin).fileName(), chemin, QFileInfo(chemin).suffix());
    };
    const auto grand = photoEn(ici.filePath(u"un/IMG.JPG"_s));
    const auto petit = photoEn(ici.filePath(u"deux/img.jpg"_s));
    const auto rawUn = photoEn(ici.filePath(u"un/x.CR2"_s));
    const auto rawDeux = photoEn(ici.filePath(u"deux/x.NEF"_s));
    const auto absente = std::make_shared<Photo>(u"y.jpg"_s, ici.filePath(u"un/y.jpg"_s), u"jpg"_s);

    // The folder does not exist yet, which counts as no copy and is not an error.
    EXPECT_EQ(MetadataWriter::nombreDeCopiesExistantes({grand, petit, rawUn, rawDeux, absente}, dossier), 0);
    for (const char* nom : {"IMG.JPG", "img.jpg", "x.xmp", "y.jpg", "x.xmp.avant-pictavo"})
        poser(dossier + u'/' + QString::fromLatin1(nom), "deja la");
    // The three are the IMG.JPG pair, x.xmp and y.jpg. The photo without a source file still
    // counts by its target name, while x.xmp.avant-pictavo is not a target.
    EXPECT_EQ(MetadataWriter::nombreDeCopiesExistantes({grand, petit, rawUn, rawDeux, absente}, dossier), 3);
    EXPECT_EQ(MetadataWriter::nombreDeCopiesExistantes({}, dossier), 0);
    // Counting leaves the folder as it was. Five files also means that both letter cases exist
    // side by side.
    EXPECT_EQ(fichiersDe(dossier).size(), 5);
}

} // namespace

// Both records point to one file. If the second were read before the first write was in place, it
// would start from a file without a city and Brest would be lost.
TEST_F(ABatchWrite, readsAFileThatComesTwiceOnlyOnceItsFirstWriteIsInPlace)
{
    jeu = JeuDeChamps{u"lot"_s, {ChampXMP::titre, ChampXMP::ville}, LangueEcrite::anglais, u"/"_s};
    const QString chemin = originaux + u"/a.jpg"_s;
    auto premiere = photo(chemin, jpegMinimal());
    premiere->setCity(u"Brest"_s);
    // The second photo of the same file leaves the city as the file has it.
    auto seconde = photo(chemin, jpegMinimal());
    // The city is ticked but empty in this record, so the value in the file has to be kept.
    seconde->setTitre(u"Seconde"_s);

    const Summary resume = ecrire({premiere, seconde}, std::nullopt);
    EXPECT_EQ(resume.written, 2);
    const auto lu = SidecarsDeTest::exiftool(chemin);
    EXPECT_EQ(lu.value(u"XMP-dc:Title"_s), u"Seconde"_s);
    EXPECT_EQ(lu.value(u"XMP-photoshop:City"_s), u"Brest"_s);
}

// The stop comes after the third of seven photos, so work begun on a later one must leave no
// trace.
TEST_F(ABatchWrite, leavesTheFilesOfThePhotosAfterAStopAsTheyWereWithNoTemporaryFile)
{
    QList<std::shared_ptr<Photo>> photos;
    for (int i = 0; i < 7; ++i)
        photos.append(photo(originaux + u"/p%1.jpg"_s.arg(i), jpegMinimal()));
    std::stop_source arret;
    const Summary arretee = ecrire(photos, std::nullopt, false, &arret);
    EXPECT_EQ(arretee.written, 3);
    // True from index 3 on: p0 to p2 have changed, p3 to p6 are still the bytes first written.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(contenu(originaux + u"/p%1.jpg"_s.arg(i)) == jpegMinimal(), i >= 3) << i;
    // Hidden files are listed as well, so a temporary file left beside the photos would make more
    // than seven.
    EXPECT_EQ(fichiersDe(originaux).size(), 7) << fichiersDe(originaux).join(u' ').toStdString();
}
