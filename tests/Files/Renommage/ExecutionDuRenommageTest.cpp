// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Renommage/BibliothequeARenommer.h"
#include "Files/Renommage/JournalDeRenommage.h"

namespace {

using AnApply = UneBibliothequeARenommer;

// Runs prepared renames against real files and checks the disk, the photo records, the report and
// the journal together. A test plans with projet or projets, may then break something, such as a
// refused move or a deleted file, and passes the plan to appliquer. Files go through temporary
// names, and a journal covers the time when they may be left there. It is gone after a success or
// a complete return to the old names, and stays when a file is stuck.
TEST_F(AnApply, movesEveryFileOfAPhotoAndUpdatesItsRecord)
{
    auto p = photo(QStringLiteral("IMG_1.JPG"), QStringLiteral("IMG_1.CR2"));
    // The sidecar is written to disk only and the photo does not know of it. It is found by its
    // base name, which makes three files for one photo.
    ecrire(QStringLiteral("IMG_1.xmp"));
    const auto bilan = RenameService::appliquer(
        {RenameService::projet(p, QStringLiteral("Tour"), {}, {}, disque)}, contexte(), disque);

    EXPECT_EQ(bilan.renommees, 1);
    EXPECT_EQ(bilan.fichiers, 3);
    EXPECT_TRUE(bilan.echecs.isEmpty());
    EXPECT_TRUE(bilan.enregistre);
    EXPECT_EQ(
        noms(), QStringList({QStringLiteral("Tour.CR2"), QStringLiteral("Tour.JPG"), QStringLiteral("Tour.xmp")}));
    // Each file holds its first name, so this shows that the sidecar was moved and not written
    // anew.
    EXPECT_EQ(contenu(QStringLiteral("Tour.xmp")), QByteArrayLiteral("IMG_1.xmp"));
    EXPECT_EQ(p->filePath(), chemin(QStringLiteral("Tour.JPG")));
    EXPECT_EQ(p->fileName(), QStringLiteral("Tour.JPG"));
    EXPECT_EQ(p->companionPath(), chemin(QStringLiteral("Tour.CR2")));
    // The original name outlives the rename.
    EXPECT_EQ(p->nomOrigine(), QStringLiteral("IMG_1.JPG"));
    EXPECT_TRUE(journaux().isEmpty());
}

TEST_F(AnApply, swapsTwoNamesThroughTemporaryNames)
{
    auto a = photo(QStringLiteral("a.jpg"));
    auto b = photo(QStringLiteral("b.jpg"));
    // The two are planned in one call, so that each target counts as free because its present
    // owner leaves it.
    const auto projets = RenameService::projets({{a, QStringLiteral("b")}, {b, QStringLiteral("a")}}, disque);
    const auto bilan = RenameService::appliquer(projets, contexte(), disque);
    EXPECT_EQ(bilan.renommees, 2);
    // The names on disk are the same before and after a swap. Only the contents show that it took
    // place.
    EXPECT_EQ(contenu(QStringLiteral("b.jpg")), QByteArrayLiteral("a.jpg"));
    EXPECT_EQ(contenu(QStringLiteral("a.jpg")), QByteArrayLiteral("b.jpg"));
    EXPECT_EQ(noms().size(), 2) << "no temporary name is left";
    EXPECT_EQ(a->fileName(), QStringLiteral("b.jpg"));
}

TEST_F(AnApply, putsBothPhotosOfASwapBackWhenOneMoveFails)
{
    auto a = photo(QStringLiteral("a.jpg"));
    auto b = photo(QStringLiteral("b.jpg"));
    const auto projets = RenameService::projets({{a, QStringLiteral("b")}, {b, QStringLiteral("a")}}, disque);
    // b.jpg takes this name in the swap, so its move is the one that fails. The refusal is used up
    // by that attempt, so the later move that puts a.jpg back to the same path succeeds.
    disque.destinationsRefusees.insert(chemin(QStringLiteral("a.jpg")));
    const auto bilan = RenameService::appliquer(projets, contexte(), disque);

    EXPECT_EQ(bilan.renommees, 0);
    ASSERT_EQ(bilan.echecs.size(), 2);
    // The photo whose move failed comes first, with the system's message. The other one is
    // reported as put back and names the first as the cause.
    EXPECT_EQ(bilan.echecs[0].first, QStringLiteral("b.jpg"));
    EXPECT_EQ(bilan.echecs[0].second, messagePourErreur(ErreurSysteme::depuisErrno(EACCES)));
    EXPECT_EQ(bilan.echecs[1].first, QStringLiteral("a.jpg"));
    EXPECT_EQ(bilan.echecs[1].second, QStringLiteral("remis à son nom : le renommage de « b.jpg » a échoué"));
    EXPECT_EQ(contenu(QStringLiteral("a.jpg")), QByteArrayLiteral("a.jpg"));
    EXPECT_EQ(contenu(QStringLiteral("b.jpg")), QByteArrayLiteral("b.jpg"));
    EXPECT_EQ(noms().size(), 2);
    EXPECT_EQ(a->filePath(), chemin(QStringLiteral("a.jpg")));
    EXPECT_TRUE(journaux().isEmpty());
}

TEST_F(AnApply, keepsTheJournalAndReportsAFileLeftUnderATemporaryName)
{
    auto a = photo(QStringLiteral("a.jpg"));
    const auto projet = RenameService::projet(a, QStringLiteral("z"), {}, {}, disque);
    // Refusing the new name stops the rename, and refusing the old one stops the return. The file
    // can then go neither way and stays under its temporary name.
    disque.destinationsRefusees.insert(chemin(QStringLiteral("z.jpg")));
    disque.destinationsRefusees.insert(chemin(QStringLiteral("a.jpg")));
    const auto bilan = RenameService::appliquer({projet}, contexte(), disque);

    ASSERT_EQ(bilan.provisoires.size(), 1);
    EXPECT_TRUE(QFileInfo(bilan.provisoires[0]).fileName().startsWith(QStringLiteral(".pictavo-")));
    ASSERT_EQ(bilan.echecs.size(), 2);
    EXPECT_EQ(
        bilan.echecs[1].second, QStringLiteral("resté sous un nom provisoire, remis en ordre au prochain lancement"));
    // The journal has to stay, as it ties the temporary name to the old and new ones for the next
    // launch.
    EXPECT_EQ(journaux().size(), 1);
}

TEST_F(AnApply, failsAPhotoWhoseMainFileVanishedAndPutsItsSidecarBack)
{
    auto p = photo(QStringLiteral("IMG_2.jpg"));
    ecrire(QStringLiteral("IMG_2.xmp"));
    const auto projet = RenameService::projet(p, QStringLiteral("Mer"), {}, {}, disque);
    // Deleted after planning, because a plan made now would already refuse the missing file. This
    // way the failure is met during the moves.
    QFile::remove(chemin(QStringLiteral("IMG_2.jpg")));
    const auto bilan = RenameService::appliquer({projet}, contexte(), disque);

    ASSERT_EQ(bilan.echecs.size(), 1);
    EXPECT_EQ(bilan.echecs[0].second, QStringLiteral("fichier principal introuvable sur le disque"));
    // The sidecar was part of the same rename and must not end up as Mer.xmp without its photo.
    EXPECT_EQ(noms(), QStringList({QStringLiteral("IMG_2.xmp")}));
    EXPECT_EQ(p->fileName(), QStringLiteral("IMG_2.jpg"));
}

TEST_F(AnApply, writesNothingWhenNoProjectChangesAName)
{
    auto p = photo(QStringLiteral("a.jpg"));
    const auto bilan
        = RenameService::appliquer({RenameService::projet(p, QStringLiteral("a"), {}, {}, disque)}, contexte(), disque);
    EXPECT_EQ(bilan.renommees, 0);
    EXPECT_TRUE(bilan.echecs.isEmpty());
    EXPECT_TRUE(bilan.enregistre);
    // SetUp removes this folder, so finding it here would mean that this call had created it.
    // Having nothing to do still counts as saved.
    EXPECT_FALSE(QDir(RenameService::dossierDesJournaux()).exists()) << "no journal was written";
}

TEST_F(AnApply, refusesEveryProjectWhenTheJournalCannotBeWritten)
{
    auto p = photo(QStringLiteral("a.jpg"));
    const QString dossierDesJournaux = RenameService::dossierDesJournaux();
    // SetUp removed the journal folder and its parent may not exist either, so the parent is made
    // first to let the blocking file take the folder's place.
    QDir().mkpath(QFileInfo(dossierDesJournaux).path());
    ecrire(QStringLiteral("bloque"));
    ASSERT_TRUE(QFile::rename(chemin(QStringLiteral("bloque")), dossierDesJournaux)); // a file where the folder goes
    const auto bilan
        = RenameService::appliquer({RenameService::projet(p, QStringLiteral("b"), {}, {}, disque)}, contexte(), disque);
    // Removed before the assertions, because a failed ASSERT_EQ leaves the test at once and the
    // blocking file would stay for the tests that follow.
    QFile::remove(dossierDesJournaux);

    ASSERT_EQ(bilan.echecs.size(), 1);
    EXPECT_EQ(bilan.echecs[0].second, QStringLiteral("impossible de préparer le renommage"));
    // No file may move before the journal is written, so a.jpg is still there.
    EXPECT_EQ(noms(), QStringList({QStringLiteral("a.jpg")}));
}

TEST(AJournal, isReadBackAndRefusesAnythingElse)
{
    const QList<RenameService::Entree> entrees{{QUuid::createUuid(), QStringLiteral("/p/a.jpg"),
        QStringLiteral("/p/.pictavo-0A1B2C3D-0"), QStringLiteral("/p/b.jpg")}};
    const QByteArray octets = JournalDeRenommage::encoder(entrees);
    EXPECT_TRUE(octets.contains(entrees[0].photo.toString(QUuid::WithoutBraces).toUpper().toUtf8()));
    EXPECT_EQ(JournalDeRenommage::decoder(octets), entrees);
    // In order: an object instead of a list, an entry that is not an object, an identifier that is
    // not a UUID, an entry without "provisoire", cut-off JSON and empty input. One bad entry is
    // enough to refuse the whole journal.
    for (const char* mauvais :
        {"{}", "[1]", "[{\"photo\":\"x\",\"origine\":\"a\",\"provisoire\":\"b\",\"cible\":\"c\"}]",
            "[{\"photo\":\"0A1B2C3D-0000-0000-0000-000000000000\",\"origine\":\"a\",\"cible\":\"c\"}]", "[", ""})
        EXPECT_FALSE(JournalDeRenommage::decoder(mauvais)) << mauvais;
}

} // namespace
