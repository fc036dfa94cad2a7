// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Renommage/BibliothequeARenommer.h"
#include "Files/Renommage/JournalDeRenommage.h"

#include <QDateTime>

namespace {

using Entree = RenameService::Entree;

// Journals as an apply leaves them, with the photo files put where the apply had got to.
struct AReplay : UneBibliothequeARenommer {
    // The journal lines of one photo's files (origine, cible), temporary names .pictavo-<token>-n.
    QList<Entree> lignes(const Photo& photo, const QList<std::pair<QString, QString>>& noms, const QString& jeton)
    {
        // The index n restarts at 0 on each call, so two calls with the same token would give two
        // files the same temporary name. With AAAA0001, a photo of two files gets
        // .pictavo-AAAA0001-0 and .pictavo-AAAA0001-1. Nothing is moved here: only paths are
        // computed.
        QList<Entree> resultat;
        for (qsizetype n = 0; n < noms.size(); ++n) {
            resultat.push_back({photo.identifier(), chemin(noms[n].first),
                chemin(QStringLiteral(".pictavo-%1-%2").arg(jeton).arg(n)), chemin(noms[n].second)});
        }
        return resultat;
    }

    // Writes the journal, dated `decalage` seconds from now.
    QString journal(const QList<Entree>& entrees, int decalage = 0)
    {
        // A failed write is reported with EXPECT, since ASSERT cannot be used in a function that
        // returns a value. The later steps then skip the empty result, and the caller gets an
        // empty path.
        const auto ecrit = JournalDeRenommage::ecrire(RenameService::dossierDesJournaux(), entrees);
        EXPECT_TRUE(ecrit);
        if (ecrit && decalage != 0) {
            // Qt sets a file's time only on an open file. ReadWrite keeps the journal's content,
            // where WriteOnly alone would truncate it.
            QFile fichier(*ecrit);
            EXPECT_TRUE(fichier.open(QIODevice::ReadWrite));
            EXPECT_TRUE(
                fichier.setFileTime(QDateTime::currentDateTime().addSecs(decalage), QFileDevice::FileModificationTime));
        }
        return ecrit.value_or(QString());
    }

    void deplacer(const QString& de, const QString& vers) const
    {
        // QFile::rename refuses to overwrite, so a move onto an occupied name fails the test
        // instead of losing a file. ASSERT leaves only this helper: the calling test goes on.
        ASSERT_TRUE(QFile::rename(de, vers)) << de.toStdString() << " -> " << vers.toStdString();
    }
    void versProvisoire(const Entree& e) const { deplacer(e.origine, e.provisoire); }
    // Takes one file through both phases at once, so the target has to be free already. Swaps and
    // chains must first put all their files under temporary names.
    void versCible(const Entree& e) const
    {
        deplacer(e.origine, e.provisoire);
        deplacer(e.provisoire, e.cible);
    }
};

TEST_F(AReplay, bringsBackFilesLeftUnderTemporaryNames)
{
    auto p = photo(QStringLiteral("IMG_1.JPG"), QStringLiteral("IMG_1.CR2"));
    const auto l = lignes(*p,
        {{QStringLiteral("IMG_1.JPG"), QStringLiteral("Tour.JPG")},
            {QStringLiteral("IMG_1.CR2"), QStringLiteral("Tour.CR2")}},
        QStringLiteral("AAAA0001"));
    // The journal is written before any move, in the order an apply follows, so the moves below
    // are all covered by it.
    journal(l);
    versProvisoire(l[0]);
    versProvisoire(l[1]);

    // The result counts files, not photos: one photo with two files gives 2. The record still
    // holds IMG_1.JPG, so the files go back to their origins.
    EXPECT_EQ(RenameService::remettreEnOrdre(contexte(), disque), 2);
    EXPECT_EQ(noms(), QStringList({QStringLiteral("IMG_1.CR2"), QStringLiteral("IMG_1.JPG")}));
    EXPECT_TRUE(journaux().isEmpty());
    EXPECT_TRUE(RenameService::restes().isEmpty());
}

TEST_F(AReplay, bringsBackFilesFromTargetsTheLibraryNeverSaved)
{
    // Interrupted in the middle of phase 2: one file at its target, one under its temporary name.
    auto p = photo(QStringLiteral("IMG_1.JPG"), QStringLiteral("IMG_1.CR2"));
    const auto l = lignes(*p,
        {{QStringLiteral("IMG_1.JPG"), QStringLiteral("Tour.JPG")},
            {QStringLiteral("IMG_1.CR2"), QStringLiteral("Tour.CR2")}},
        QStringLiteral("AAAA0002"));
    journal(l);
    versCible(l[0]);
    versProvisoire(l[1]);

    EXPECT_EQ(RenameService::remettreEnOrdre(contexte(), disque), 2);
    // Each file made by the fixture contains its own first name, so the content tells which file
    // ended up under a name.
    EXPECT_EQ(contenu(QStringLiteral("IMG_1.JPG")), QByteArrayLiteral("IMG_1.JPG"));
    EXPECT_EQ(noms().size(), 2);
    EXPECT_TRUE(journaux().isEmpty());
}

TEST_F(AReplay, bringsBackAChainSwapsAndCyclesUnderTheNamesTheLibraryHolds)
{
    struct Cas {
        const char* nom;
        QList<std::pair<QString, QString>> renommages; // one photo each
    };
    // In each case at least one target is the present name of another photo, so going straight
    // from origin to target would collide. In the chain, b.jpg must leave before a.jpg can take
    // its name.
    const QList<Cas> cas{
        {"chain",
            {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, {QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}}},
        {"swap",
            {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, {QStringLiteral("b.jpg"), QStringLiteral("a.jpg")}}},
        {"cycle",
            {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, {QStringLiteral("b.jpg"), QStringLiteral("c.jpg")},
                {QStringLiteral("c.jpg"), QStringLiteral("a.jpg")}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The three cases share one fixture and reuse the same file names, so the folder is
        // emptied before each.
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier);
        QList<Entree> toutes;
        // The size is read before the append, and each photo has one file, so the tokens run
        // CCCC0000, CCCC0001, CCCC0002 and the temporary names stay distinct.
        for (const auto& renommage : c.renommages)
            toutes.append(lignes(*photo(renommage.first), {renommage}, QStringLiteral("CCCC000%1").arg(toutes.size())));
        journal(toutes);
        // The first phase has to end for all files before the second begins: only then are all the
        // targets free. For the swap, a.jpg can become b.jpg because b.jpg already has a temporary
        // name.
        for (const Entree& e : std::as_const(toutes))
            versProvisoire(e);
        for (const Entree& e : std::as_const(toutes))
            deplacer(e.provisoire, e.cible);

        EXPECT_EQ(RenameService::remettreEnOrdre(contexte(), disque), toutes.size());
        // After a swap or a cycle the folder lists the same names as before it. Only the contents
        // can show that each file is back under its own.
        for (const auto& renommage : c.renommages)
            EXPECT_EQ(contenu(renommage.first), renommage.first.toUtf8());
        EXPECT_EQ(noms().size(), c.renommages.size()) << "no temporary name is left";
        EXPECT_TRUE(journaux().isEmpty());
    }
}

TEST_F(AReplay, leavesASwapThatNeverStartedAlone)
{
    auto a = photo(QStringLiteral("a.jpg"));
    auto b = photo(QStringLiteral("b.jpg"));
    // Two photos, so two calls, each numbering its files from 0; the different tokens keep the
    // temporary names apart.
    auto l = lignes(*a, {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}}, QStringLiteral("DDDD0001"));
    l.append(lignes(*b, {{QStringLiteral("b.jpg"), QStringLiteral("a.jpg")}}, QStringLiteral("DDDD0002")));
    // Written a moment after the files, and cut short before the first move.
    journal(l, 5);

    // Both origins and both targets exist, exactly as after a completed swap, so the names cannot
    // tell the two states apart. The journal's date, five seconds ahead, places it after both
    // files. Moving them back here would cause the very swap that had not happened.
    EXPECT_EQ(RenameService::remettreEnOrdre(contexte(), disque), 0);
    EXPECT_EQ(contenu(QStringLiteral("a.jpg")), QByteArrayLiteral("a.jpg"));
    EXPECT_EQ(contenu(QStringLiteral("b.jpg")), QByteArrayLiteral("b.jpg"));
    EXPECT_TRUE(journaux().isEmpty());
}

TEST_F(AReplay, keepsTheJournalOfAFileWhoseFormerNameWasTaken)
{
    auto a = photo(QStringLiteral("a.jpg"));
    const auto l = lignes(*a, {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}}, QStringLiteral("EEEE0001"));
    const QString ecrit = journal(l);
    versCible(l[0]);
    // The newcomer takes the former name once the photo's file has left it, so going back would
    // mean overwriting a file that belongs to nobody in the journal.
    ecrire(QStringLiteral("a.jpg"), "un autre fichier");

    // The blocked file is not counted and stays at b.jpg with its content. The journal is kept
    // because that move is unsettled, and the leftover reported is the photo's file, not the
    // journal.
    EXPECT_EQ(RenameService::remettreEnOrdre(contexte(), disque), 0);
    EXPECT_EQ(journaux(), QStringList({ecrit}));
    EXPECT_EQ(RenameService::restes(), QStringList({chemin(QStringLiteral("b.jpg"))}));
    EXPECT_EQ(contenu(QStringLiteral("b.jpg")), QByteArrayLiteral("a.jpg"));
}

TEST_F(AReplay, finishesTheMovesOfAPhotoWhoseNewNamesWereSaved)
{
    auto p = photo(QStringLiteral("IMG_1.JPG"));
    ecrire(QStringLiteral("IMG_1.xmp"));
    ecrire(QStringLiteral("IMG_1.xmp.avant-pictavo"));
    const auto l = lignes(*p,
        {{QStringLiteral("IMG_1.JPG"), QStringLiteral("Tour.JPG")},
            {QStringLiteral("IMG_1.xmp"), QStringLiteral("Tour.xmp")},
            {QStringLiteral("IMG_1.xmp.avant-pictavo"), QStringLiteral("Tour.xmp.avant-pictavo")}},
        QStringLiteral("FFFF0001"));
    journal(l);
    // The three files stop at different points: the image has arrived, while the two others still
    // have temporary names and one of them finds its target taken.
    versCible(l[0]);
    versProvisoire(l[1]);
    versProvisoire(l[2]);
    ecrire(QStringLiteral("Tour.xmp.avant-pictavo"), "pris entre-temps");
    // This save decides the direction: the library now holds Tour.JPG, so the replay goes forward
    // instead of back to IMG_1.JPG.
    p->setFilePath(l[0].cible);
    ASSERT_TRUE(Enregistrement::save(contexte()));

    // Finishing a move is not counted as bringing a file back, hence 0. Tour.xmp is completed; the
    // last file, its target being occupied, returns to its origin name. No temporary name is left,
    // so the journal can go.
    EXPECT_EQ(RenameService::remettreEnOrdre(contexte(), disque), 0);
    EXPECT_EQ(noms(),
        QStringList({QStringLiteral("IMG_1.xmp.avant-pictavo"), QStringLiteral("Tour.JPG"), QStringLiteral("Tour.xmp"),
            QStringLiteral("Tour.xmp.avant-pictavo")}));
    EXPECT_TRUE(journaux().isEmpty());
}

TEST_F(AReplay, undoesTheNewestJournalFirst)
{
    // The record was saved as a.jpg; two later renames (a to b, then b to c) were never saved.
    auto p = photo(QStringLiteral("a.jpg"));
    const auto premier = lignes(*p, {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}}, QStringLiteral("11111111"));
    const auto second = lignes(*p, {{QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}}, QStringLiteral("22222222"));
    // The later rename goes through the normal writer and gets the usual journal name. The earlier
    // one is then written by hand under another name, so that both exist together.
    journal(second);
    const QString ancien = RenameService::dossierDesJournaux() + QStringLiteral("/renommage-en-cours-00000000.json");
    QFile fichier(ancien);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(JournalDeRenommage::encoder(premier));
    // Flushing comes before the date is set: bytes still buffered would be written at close and
    // give the file a new modification time.
    ASSERT_TRUE(fichier.flush());
    ASSERT_TRUE(fichier.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    fichier.close();
    versCible(premier[0]);
    versCible(second[0]);

    // By name the older journal would sort first, since "-" precedes "."; the order therefore
    // follows the dates.
    EXPECT_EQ(journaux().first(), RenameService::dossierDesJournaux() + QStringLiteral("/renommage-en-cours.json"));
    // The single file is moved twice, c.jpg to b.jpg and then b.jpg to a.jpg. Starting with the
    // older journal would look for b.jpg while the file is still c.jpg.
    EXPECT_EQ(RenameService::remettreEnOrdre(contexte(), disque), 2);
    EXPECT_EQ(noms(), QStringList({QStringLiteral("a.jpg")}));
    EXPECT_TRUE(journaux().isEmpty());
}

TEST_F(AReplay, keepsAndReportsAnUnreadableJournal)
{
    // No journal has been written through the service in this test, so the folder may not exist
    // yet.
    QDir().mkpath(RenameService::dossierDesJournaux());
    const QString illisible = RenameService::dossierDesJournaux() + QStringLiteral("/renommage-en-cours.json");
    QFile fichier(illisible);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // The array is cut off in the middle of its first object, as an interrupted write could leave
    // it, so no entry can be read from it.
    fichier.write("[{\"photo\":");
    fichier.close();

    EXPECT_EQ(RenameService::remettreEnOrdre(contexte(), disque), 0);
    EXPECT_EQ(RenameService::restes(), QStringList({illisible}));
    EXPECT_EQ(journaux(), QStringList({illisible}));
    // Once the journal is removed by hand, a new pass has nothing to report and the list of
    // leftovers is empty again.
    QFile::remove(illisible);
    EXPECT_EQ(RenameService::remettreEnOrdre(contexte(), disque), 0);
    EXPECT_TRUE(RenameService::restes().isEmpty());
}

} // namespace
