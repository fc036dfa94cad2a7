// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Renommage/BibliothequeARenommer.h"

#include <QDateTime>

namespace {

// Checks the planning half of renaming, where nothing on disk is moved: typed text is cleaned into
// a base name, file names are built from it, and projects are made for one photo or a batch. A
// refused project carries its reason in `empechement` and reports no change. Names are judged
// across a whole batch, since a target may be freed, kept or claimed by another photo in it.
struct Nettoyage {
    const char* saisie;
    const char* attendu;
};

class ATypedName : public ::testing::TestWithParam<Nettoyage> {};

TEST_P(ATypedName, isCleanedIntoABaseName)
{
    EXPECT_EQ(RenameService::nettoyer(QString::fromUtf8(GetParam().saisie)), QString::fromUtf8(GetParam().attendu));
}

// Outer spaces go first, then leading dots, and ":" and "/" become "-", so " ..photo:1/2 " gives
// "photo-1-2". The trim is not repeated after the dots: ". x" keeps its inner space. Dots alone
// leave an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, ATypedName,
    ::testing::Values(Nettoyage{" ..photo:1/2 ", "photo-1-2"}, Nettoyage{". x", " x"}, Nettoyage{"...", ""},
        Nettoyage{"  Tour  ", "Tour"}, Nettoyage{"a/b:c", "a-b-c"}));

TEST(ALongName, isCutAt180CharactersWithoutSplittingOne)
{
    const QString accent = QStringLiteral("e\u0301"); // one character, two code units
    QString saisie;
    for (int i = 0; i < 200; ++i)
        saisie += QStringLiteral("a");
    EXPECT_EQ(RenameService::nettoyer(saisie).size(), 180);
    // The limit counts whole characters: 179 letters and the accented one make 180, although that
    // is 181 code units. The accent stays with its letter and "zz" is dropped.
    EXPECT_EQ(RenameService::nettoyer(QString(179, u'a') + accent + QStringLiteral("zz")), QString(179, u'a') + accent);
}

TEST(ALongName, neverMakesAFileNameOver255Bytes)
{
    // 180 of these take 540 bytes, so the byte limit applies well before the character limit.
    const QString base = RenameService::nettoyer(QString(180, QChar(0x6C49))); // 3 bytes each in UTF-8
    // The suffix ".xmp.avant-pictavo" takes 18 bytes, which leaves 237 for the base, or 79 of
    // these characters.
    const QString nom = RenameService::nomDeFichier(base, QStringLiteral("/p/IMG_1.xmp.avant-pictavo"));
    EXPECT_LE(nom.toUtf8().size(), 255);
    EXPECT_EQ(base.toUtf8().size() % 3, 0) << "a character was split";
    EXPECT_LE(RenameService::nomDeFichier(base, QStringLiteral("/p/IMG_1.CR2")).toUtf8().size(), 255);
}

TEST(AFileName, keepsItsExtensionAsWritten)
{
    EXPECT_EQ(RenameService::nomDeFichier(QStringLiteral("Tour"), QStringLiteral("/p/IMG_1.CR2")),
        QStringLiteral("Tour.CR2"));
    // The double suffix is kept whole. Keeping only the last part would lose ".xmp".
    EXPECT_EQ(RenameService::nomDeFichier(QStringLiteral("Tour"), QStringLiteral("/p/IMG_1.xmp.avant-pictavo")),
        QStringLiteral("Tour.xmp.avant-pictavo"));
    EXPECT_EQ(RenameService::nomDeFichier(QStringLiteral("Tour"), QStringLiteral("/p/IMG_1")), QStringLiteral("Tour"));
}

using APlan = UneBibliothequeARenommer;

TEST_F(APlan, listsEveryFileOfAPhotoOnceMainFileFirst)
{
    // The companion shares the base name, so a search by name could find it a second time. It must
    // be listed once, after the sidecar and its backup.
    auto p = photo(QStringLiteral("IMG_1.JPG"), QStringLiteral("IMG_1.CR2"));
    ecrire(QStringLiteral("IMG_1.xmp"));
    ecrire(QStringLiteral("IMG_1.xmp.avant-pictavo"));
    EXPECT_EQ(RenameService::fichiers(*p),
        QStringList({chemin(QStringLiteral("IMG_1.JPG")), chemin(QStringLiteral("IMG_1.xmp")),
            chemin(QStringLiteral("IMG_1.xmp.avant-pictavo")), chemin(QStringLiteral("IMG_1.CR2"))}));
}

TEST_F(APlan, numbersDatedPhotosFirstThenByName)
{
    // The names are chosen against the dates: sorted by name alone, a.jpg would come first, yet it
    // has no date and goes last. The photo of 9:00 comes before that of 10:00 although its name
    // sorts after.
    auto dix = photo(QStringLiteral("b.jpg"));
    auto neuf = photo(QStringLiteral("c.jpg"));
    auto sansDate = photo(QStringLiteral("a.jpg"));
    dix->setDateTaken(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    neuf->setDateTaken(QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC));
    const auto projets = RenameService::apercu({dix, sansDate, neuf}, QStringLiteral("Voyage-"), 1, 3, disque);
    ASSERT_EQ(projets.size(), 3);
    EXPECT_EQ(projets[0].nouveau, QStringLiteral("Voyage-001.jpg"));
    EXPECT_EQ(projets[0].photo, neuf);
    EXPECT_EQ(projets[1].photo, dix);
    EXPECT_EQ(projets[2].nouveau, QStringLiteral("Voyage-003.jpg"));
    EXPECT_EQ(projets[2].photo, sansDate);
}

TEST_F(APlan, padsNumbersToTheDigitsAsked)
{
    auto a = photo(QStringLiteral("a.jpg"));
    auto b = photo(QStringLiteral("b.jpg"));
    // Zero digits means no padding, so the second photo gets plain "x2".
    const auto sansZero = RenameService::apercu({a, b}, QStringLiteral("x"), 1, 0, disque);
    EXPECT_EQ(sansZero[1].nouveau, QStringLiteral("x2.jpg"));
    // The digits are a minimum width: after 99 the number grows to 100 and is not cut to two
    // digits.
    const auto centaine = RenameService::apercu({a, b}, QStringLiteral("x"), 99, 2, disque);
    EXPECT_EQ(centaine[0].nouveau, QStringLiteral("x99.jpg"));
    EXPECT_EQ(centaine[1].nouveau, QStringLiteral("x100.jpg"));
    // The minus sign counts in the width, so -5 on three places gives "-05".
    const auto negatif = RenameService::apercu({a}, QStringLiteral("x"), -5, 3, disque);
    EXPECT_EQ(negatif[0].nouveau, QStringLiteral("x-05.jpg"));
}

TEST_F(APlan, refusesWhatMayNotBeRenamed)
{
    // Each photo meets a different obstacle: a lock, a running analysis, a missing file and a
    // target name held by a file that belongs to no photo.
    auto verrouillee = photo(QStringLiteral("v.jpg"));
    disque.verrouilles.insert(chemin(QStringLiteral("v.jpg")));
    auto enAnalyse = photo(QStringLiteral("e.jpg"));
    enAnalyse->setStatusRaw(QStringLiteral("enAnalyse"));
    auto disparue = photo(QStringLiteral("d.jpg"));
    QFile::remove(chemin(QStringLiteral("d.jpg")));
    auto genee = photo(QStringLiteral("g.jpg"));
    ecrire(QStringLiteral("pris.jpg"));

    struct Cas {
        std::shared_ptr<Photo> photo;
        QString base;
        QString raison;
    };
    // The photo being analysed is given its own name "e" and is refused all the same, so that
    // check does not depend on the name changing.
    const QList<Cas> cas{
        {verrouillee, QStringLiteral("n1"), QStringLiteral("« v.jpg » est verrouillé")},
        {enAnalyse, QStringLiteral("e"), QStringLiteral("analyse en cours")},
        {disparue, QStringLiteral("n2"), QStringLiteral("fichier introuvable sur le disque")},
        {genee, QStringLiteral("pris"), QStringLiteral("« pris.jpg » existe déjà")},
        {genee, QString(), QStringLiteral("nom vide")},
    };
    for (const Cas& c : cas) {
        const auto projet = RenameService::projet(c.photo, c.base, {}, {}, disque);
        // value_or makes a wrongly accepted project show up as "(accepted)" in the failure
        // message.
        EXPECT_EQ(projet.empechement.value_or(QStringLiteral("(accepted)")), c.raison) << c.base.toStdString();
        EXPECT_FALSE(projet.changeQuelqueChose());
    }
    // Set only after the loop, because all the photos are in this folder and it would add a second
    // obstacle to every case.
    disque.dossiersEnLectureSeule.insert(dossier);
    EXPECT_EQ(RenameService::projet(genee, QStringLiteral("n3"), {}, {}, disque).empechement,
        QStringLiteral("dossier en lecture seule"));
}

TEST_F(APlan, acceptsAnUnchangedBaseAndAChangeOfCase)
{
    auto p = photo(QStringLiteral("img_7.jpg"));
    const auto meme = RenameService::projet(p, QStringLiteral("img_7"), {}, {}, disque);
    EXPECT_FALSE(meme.empechement);
    EXPECT_FALSE(meme.changeQuelqueChose());
    // Where the file system ignores case, IMG_7.jpg already exists as the photo's own file. That
    // must not count as a name taken by another.
    const auto casse = RenameService::projet(p, QStringLiteral("IMG_7"), {}, {}, disque);
    EXPECT_TRUE(casse.changeQuelqueChose());
    EXPECT_EQ(casse.nouveau, QStringLiteral("IMG_7.jpg"));
}

TEST_F(APlan, letsTwoPhotosSwapNamesButNotTakeARefusedPhotosName)
{
    auto a = photo(QStringLiteral("a.jpg"));
    auto b = photo(QStringLiteral("b.jpg"));
    auto echange = RenameService::projets({{a, QStringLiteral("b")}, {b, QStringLiteral("a")}}, disque);
    EXPECT_TRUE(echange[0].changeQuelqueChose());
    EXPECT_TRUE(echange[1].changeQuelqueChose());

    // b.jpg is locked and keeps its name although a free one was asked for. The name that `a`
    // wanted is therefore no longer freed, and `a` is refused too, even though it comes first in
    // the list.
    disque.verrouilles.insert(chemin(QStringLiteral("b.jpg")));
    echange = RenameService::projets({{a, QStringLiteral("b")}, {b, QStringLiteral("c")}}, disque);
    EXPECT_EQ(echange[1].empechement, QStringLiteral("« b.jpg » est verrouillé"));
    EXPECT_EQ(echange[0].empechement, QStringLiteral("« b.jpg » existe déjà"));
}

TEST_F(APlan, refusesTheSameBaseTwiceInABatch)
{
    auto a = photo(QStringLiteral("a.jpg"));
    auto b = photo(QStringLiteral("b.CR2"));
    // The prefix alone passes the 180-character limit, so the number is cut off and both photos
    // get the same base. The clash is on the base, as the extensions differ, and only the second
    // photo is refused.
    const auto projets = RenameService::apercu({a, b}, QString(181, u'x'), 1, 2, disque);
    EXPECT_TRUE(projets[0].changeQuelqueChose());
    EXPECT_EQ(projets[1].empechement, QStringLiteral("deux photos recevraient le même nom"));
}

TEST_F(APlan, renamesAnImportBatchOnlyWhenTheNameChanges)
{
    auto a = photo(QStringLiteral("a.jpg"));
    auto b = photo(QStringLiteral("b.jpg"));
    a->setImportBatchName(QStringLiteral("Lot"));
    b->setImportBatchName(QStringLiteral("Autre"));
    // A blank name and an unchanged one both count as nothing to do. " Mer " is trimmed before it
    // is stored, and the result of 1 counts only the photo whose batch was "Lot".
    EXPECT_EQ(RenameService::renommerLeLot(QStringLiteral("Lot"), QStringLiteral("  "), {a, b}, contexte()), 0);
    EXPECT_EQ(RenameService::renommerLeLot(QStringLiteral("Lot"), QStringLiteral("Lot"), {a, b}, contexte()), 0);
    EXPECT_EQ(RenameService::renommerLeLot(QStringLiteral("Lot"), QStringLiteral(" Mer "), {a, b}, contexte()), 1);
    EXPECT_EQ(a->importBatchName(), QStringLiteral("Mer"));
    EXPECT_EQ(b->importBatchName(), QStringLiteral("Autre"));
}

} // namespace
