// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/RelectureDesRetouches.h"

#include "Files/ImageFileService.h"
#include "Library/Annulations/Annulations.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/ImagesDeTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A JPEG of the library with a title, a caption, keywords, a city and a credit, its photo in a
// store, and the snapshot taken before another application opens it.
class AFileEditedElsewhere : public ::testing::Test {
protected:
    // The order of these members matters, since each initialiser uses the ones above it: the path
    // needs the folder, and the photo needs the path. A new fixture object is built for each test,
    // so edits never carry over from one test to the next.
    QTemporaryDir dossier;
    QString chemin = dossier.filePath(u"port.jpg"_s);
    // The store lives in memory, so nothing of it has to be removed after a test.
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    std::shared_ptr<Photo> photo = std::make_shared<Photo>(u"port.jpg"_s, chemin, u"jpg"_s);

    // The file and the photo receive the same values before the snapshot is taken. A later
    // difference between file and snapshot therefore comes from what the test itself does to the
    // file.
    void SetUp() override
    {
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(ImagesDeTest::image(u"jpg"_s,
            {u"-XMP-dc:Title=Ancien titre"_s, u"-IPTC:Caption-Abstract=Boats in the harbour"_s,
                u"-IPTC:Keywords=boat"_s, u"-IPTC:Keywords=sea"_s, u"-IPTC:City=Lyon"_s, u"-IPTC:Credit=Agence"_s}));
        fichier.close();
        photo->setTitre(u"Ancien titre"_s);
        photo->setCaptionEN(u"Boats in the harbour"_s);
        photo->setTagsEN({u"boat"_s, u"sea"_s});
        photo->setCity(u"Lyon"_s);
        photo->setCredit(u"Agence"_s);
        conteneur->mainContext().insert(photo);
        conteneur->mainContext().save();

        // The snapshot is finished when the callback runs, so the wait keeps the event loop
        // turning until the flag is set, for 60 seconds at most. Without this wait a test could
        // change the file before its first state is known.
        bool gardee = false;
        RelectureDesRetouches::memoriser({chemin}, [&] { gardee = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return gardee; }, 60000));
        ASSERT_TRUE(RelectureDesRetouches::releves().contains(chemin));
    }

    // The exiv2 command changes the file, as another application would.
    void modifierAvecExiv2(const QStringList& commandes)
    {
        // Each command becomes its own pair of arguments, so two commands give -M, first, -M,
        // second, and exiv2 applies them in that order.
        QStringList arguments;
        for (const QString& commande : commandes)
            arguments << u"-M"_s << commande;
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        const QByteArray apres = ImagesDeTest::apresCommande(fichier.readAll(), u"jpg"_s, u"exiv2"_s, arguments);
        fichier.close();
        // The bytes were read in full before this second opening, which empties the file. A
        // shorter result thus leaves no tail of the old image behind.
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(apres);
    }

    // Reads the file as it is now and passes the normalised facts on with the photo. The result
    // counts the changed fields taken over: 1 for a new title, 0 when nothing was taken.
    int relire()
    {
        ImageFileService::FileFacts faits = ImageFileService::readFacts(chemin);
        faits.normalize();
        return RelectureDesRetouches::relire(photo, {chemin}, faits, chemin);
    }
};

// Three states meet here: the snapshot, the user's edit in the photo and the new value in the
// file. The file wins only where it differs from the snapshot, whatever the photo holds.
TEST_F(AFileEditedElsewhere, bringsBackANewTitleAsABackgroundWriteThatAnOlderUndoKeeps)
{
    QUndoStack pile;
    photo->setTitre(u"Titre de l'utilisateur"_s);
    photo->setCredit(u"Moi"_s);
    // The closures set both fields at once, so undoing this step would put the old title back if
    // nothing protected the title that is read later.
    Annulations::inscrire(
        u"Modification"_s, &pile,
        [p = photo] {
            p->setTitre(u"Ancien titre"_s);
            p->setCredit(u"Agence"_s);
        },
        [p = photo] {
            p->setTitre(u"Titre de l'utilisateur"_s);
            p->setCredit(u"Moi"_s);
        });
    // Counted after the user's edit is registered, so any growth seen further down comes from the
    // re-reading.
    const auto journal = Annulations::journal().size();

    modifierAvecExiv2({u"set Xmp.dc.title lang=x-default Titre retouché"_s});
    // Only the title counts. The credit in the file is still Agence, as in the snapshot, so Moi in
    // the photo is not compared as a change.
    EXPECT_EQ(relire(), 1);
    EXPECT_EQ(photo->titre(), u"Titre retouché"_s);
    EXPECT_EQ(photo->credit(), u"Moi"_s) << "a credit the other application left alone keeps the user's edit";
    EXPECT_GT(Annulations::journal().size(), journal);
    EXPECT_EQ(pile.count(), 1) << "the re-reading is no undo step of its own";

    pile.undo();
    // The undo closure asks for the old title, yet the newer background write stays. The credit,
    // which the re-reading did not touch, goes back to Agence as usual.
    EXPECT_EQ(photo->titre(), u"Titre retouché"_s);
    EXPECT_EQ(photo->credit(), u"Agence"_s);

    // Read again without a new change: the kept reading is the latest one.
    EXPECT_EQ(relire(), 0);
}

// Every case starts from the same file, photo and snapshot, so the loop has to restore all three
// before it goes on.
TEST_F(AFileEditedElsewhere, takesOverOnlyWhatTheOtherApplicationChanged)
{
    struct Cas {
        const char* nom;
        QStringList commandes;
        int changes;
        QString titre;
        QStringList motsCles;
        QString ville;
    };
    // A value removed from the file gives 0 changes and leaves the photo's value in place. The
    // order of keywords does count: boat, sea rewritten as sea, boat is one change, and the photo
    // takes the new order.
    const QList<Cas> table{
        {"untouched", {}, 0, u"Ancien titre"_s, {u"boat"_s, u"sea"_s}, u"Lyon"_s},
        {"city changed", {u"set Iptc.Application2.City Paris"_s}, 1, u"Ancien titre"_s, {u"boat"_s, u"sea"_s},
            u"Paris"_s},
        {"title removed", {u"del Xmp.dc.title"_s}, 0, u"Ancien titre"_s, {u"boat"_s, u"sea"_s}, u"Lyon"_s},
        {"keywords removed", {u"del Iptc.Application2.Keywords"_s, u"del Iptc.Application2.Keywords"_s}, 0,
            u"Ancien titre"_s, {u"boat"_s, u"sea"_s}, u"Lyon"_s},
        {"keywords reordered",
            {u"del Iptc.Application2.Keywords"_s, u"del Iptc.Application2.Keywords"_s,
                u"add Iptc.Application2.Keywords String sea"_s, u"add Iptc.Application2.Keywords String boat"_s},
            1, u"Ancien titre"_s, {u"sea"_s, u"boat"_s}, u"Lyon"_s},
    };
    const QByteArray original = [&] {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The reading of the unedited file, kept to check at the end of each case that the baseline is
    // the same again.
    const auto gardee = RelectureDesRetouches::releves().value(chemin);
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original);
        f.close();
        // The untouched case does not go through exiv2, so its file holds exactly the original
        // bytes.
        if (!c.commandes.isEmpty())
            modifierAvecExiv2(c.commandes);
        EXPECT_EQ(relire(), c.changes);
        EXPECT_EQ(photo->titre(), c.titre);
        EXPECT_EQ(photo->tagsEN(), c.motsCles);
        EXPECT_EQ(photo->city(), c.ville);
        // Back to the state of the snapshot for the next case.
        photo->setCity(u"Lyon"_s);
        // The title needs no reset, because no case of the table changes it.
        photo->setTagsEN({u"boat"_s, u"sea"_s});
        bool gardeeDeNouveau = false;
        QFile::remove(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
        f.close();
        // A re-reading replaces the kept snapshot with the edited state. Without a new snapshot of
        // the original, the next case would be compared with the file of the previous one.
        RelectureDesRetouches::memoriser({chemin}, [&] { gardeeDeNouveau = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return gardeeDeNouveau; }, 60000));
        EXPECT_EQ(RelectureDesRetouches::releves().value(chemin), gardee);
    }
}

// The facts really do hold a new city, Paris, so the 0 results come from the paths and not from a
// lack of differences.
TEST_F(AFileEditedElsewhere, leavesAPhotoWhoseFilesDidNotChangeOrHaveNoSnapshot)
{
    modifierAvecExiv2({u"set Iptc.Application2.City Paris"_s});
    ImageFileService::FileFacts faits = ImageFileService::readFacts(chemin);
    faits.normalize();
    // The list of changed files names another path than the one the facts were read from, so the
    // photo is left alone.
    EXPECT_EQ(RelectureDesRetouches::relire(photo, {dossier.filePath(u"autre.jpg"_s)}, faits, chemin), 0);
    // With no earlier reading for this path there is nothing to tell a change from an old value,
    // and asking must not create a snapshot either.
    EXPECT_EQ(RelectureDesRetouches::reprendre(faits, dossier.filePath(u"jamais-vu.jpg"_s), photo), 0);
    EXPECT_EQ(photo->city(), u"Lyon"_s);
    EXPECT_FALSE(RelectureDesRetouches::releves().contains(dossier.filePath(u"jamais-vu.jpg"_s)));
}

// The photo starts with two keywords and the status aTraiter. Three more from the file make five,
// and the same re-reading moves the status to pret.
TEST_F(AFileEditedElsewhere, marksAPhotoToProcessReadyOnceItsDescriptionIsComplete)
{
    ASSERT_EQ(photo->status(), PhotoStatus::aTraiter);
    modifierAvecExiv2({u"add Iptc.Application2.Keywords String harbour"_s,
        u"add Iptc.Application2.Keywords String dusk"_s, u"add Iptc.Application2.Keywords String fishing"_s});
    // Three keywords were added, but the list is one field and counts once.
    EXPECT_EQ(relire(), 1);
    EXPECT_EQ(photo->tagsEN(), (QStringList{u"boat"_s, u"sea"_s, u"harbour"_s, u"dusk"_s, u"fishing"_s}));
    EXPECT_EQ(photo->importedTags(), photo->tagsEN());
    EXPECT_EQ(photo->status(), PhotoStatus::pret);
}

} // namespace
