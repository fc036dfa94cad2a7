// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Calculs/LibraryStats.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"

#include <QDir>
#include <QStandardPaths>

#include "support/SousLInterface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Sets only the three constructor arguments, so the result has no date, place, batch, missing-file
// mark or identifiable marks. The second test passes one in unchanged as its fourth photo.
std::shared_ptr<Photo> photo()
{
    return std::make_shared<Photo>(u"a.jpg"_s, u"/p/a.jpg"_s, u"jpg"_s);
}

TEST(LibraryStats, countsNothingInAnEmptyLibrary)
{
    EXPECT_EQ(LibraryStats::compute({}), LibraryStats{});
}

TEST(LibraryStats, countsEachCriterionInOnePass)
{
    auto complete = photo(); // datée, située, rangée dans un lot
    complete->setDateTaken(QDateTime(QDate(2024, 1, 1), QTime(9, 0), QTimeZone::utc()));
    complete->setCity(u"Lyon"_s);
    complete->setStatusRaw(u"pret"_s);
    complete->setImportBatchName(u"Import du 2024-01-02"_s);
    complete->setVisageIdentifiable(true);

    auto douteuse = photo(); // sans date et date incertaine : comptée une fois
    douteuse->setDateIsUncertain(true);
    douteuse->setLieuPrecis(u"Place Bellecour"_s); // ne suffit pas à situer la photo
    douteuse->setStatusRaw(u"analyse"_s);          // texte d'une ancienne version
    douteuse->setImportBatchName(u"Import du 2024-01-02"_s);
    douteuse->setPlaqueIdentifiable(true);
    douteuse->setFileIsMissing(true);

    auto dateIncertaine = photo();
    dateIncertaine->setDateTaken(QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()));
    dateIncertaine->setDateIsUncertain(true);
    dateIncertaine->setCountry(u"France"_s);
    dateIncertaine->setImportBatchName(u"/home/moi/Vacances"_s);

    // Traced by photo: complete adds nothing to the missing counters; douteuse lacks place, date
    // and file; dateIncertaine lacks only a sure date; the bare photo lacks place and date. That
    // gives 2 for location, 3 for date and 1 for file.
    const LibraryStats stats = LibraryStats::compute({complete, douteuse, dateIncertaine, photo()});
    LibraryStats attendu;
    attendu.total = 4;
    // The raw text is the key, so an old value such as analyse keeps its own entry. Photos without
    // any status text are counted under aTraiter, here dateIncertaine and the bare photo.
    attendu.byStatus = {{u"pret"_s, 1}, {u"analyse"_s, 1}, {u"aTraiter"_s, 2}};
    attendu.missingLocation = 2;
    attendu.missingDate = 3;
    attendu.missingFile = 1;
    attendu.visages = 1;
    attendu.plaques = 1;
    // Keys are the stored names, so a folder path stays a path here. The bare photo belongs to no
    // batch and adds no entry, which is why the counts add up to 3 and not 4.
    attendu.batches = {{u"Import du 2024-01-02"_s, 2}, {u"/home/moi/Vacances"_s, 1}};
    EXPECT_EQ(stats, attendu);
}

TEST(NomDeLot, takesTheLocalDayInASCIIDigitsByDefault)
{
    const QTimeZone tokyo("Asia/Tokyo");
    const QTimeZone newYork("America/New_York");
    ASSERT_TRUE(tokyo.isValid() && newYork.isValid());
    const QDateTime soir(QDate(2025, 12, 31), QTime(23, 30), tokyo);
    EXPECT_EQ(defaultBatchName(soir, tokyo), u"Import du 2025-12-31"_s);
    const QDateTime soirANewYork(QDate(2025, 12, 31), QTime(23, 30), newYork);
    EXPECT_EQ(defaultBatchName(soirANewYork, newYork), u"Import du 2025-12-31"_s);
    // 23:30 in New York on 31 December is 04:30 UTC and 13:30 in Tokyo on 1 January. The day comes
    // from the zone passed in, not from the one carried by the date.
    EXPECT_EQ(defaultBatchName(soirANewYork, tokyo), u"Import du 2026-01-01"_s);

    // The name is stored data, so it keeps its French form under another interface language;
    // translation happens only on display.
    const SousLInterface sousLInterface(LangueInterface::chinois);
    EXPECT_EQ(defaultBatchName(soir, tokyo), u"Import du 2025-12-31"_s);
}

TEST(NomDeLot, isShownAccordingToItsForm)
{
    const QString bureau = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString telechargements = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    EXPECT_EQ(nomAfficheDuLot(bureau), u"Bureau"_s);
    EXPECT_EQ(nomAfficheDuLot(telechargements), u"Téléchargements"_s);
    // With the extra slash the path no longer equals the desktop folder, so the general rule for
    // paths applies and shows the last folder name.
    EXPECT_EQ(nomAfficheDuLot(bureau + u"/"_s), QDir(bureau).dirName()); // comparaison exacte
    EXPECT_EQ(nomAfficheDuLot(u"/home/moi/Photos/Été 2024"_s), u"Été 2024"_s);
    EXPECT_EQ(nomAfficheDuLot(u"/"_s), u"/"_s);
    EXPECT_EQ(nomAfficheDuLot(u"Import du 2024-07-01"_s), u"Import du 2024-07-01"_s);
    // Both the French and the English stored forms are recognised and shown in the current
    // language.
    EXPECT_EQ(nomAfficheDuLot(u"Import of 2024-07-01"_s), u"Import du 2024-07-01"_s);
    EXPECT_EQ(nomAfficheDuLot(u"Mon lot"_s), u"Mon lot"_s);
    EXPECT_EQ(nomAfficheDuLot(QString()), QString());

    const SousLInterface sousLInterface(LangueInterface::anglais);
    const QString anglais = nomAfficheDuLot(u"Import du 2024-07-01"_s);
    EXPECT_NE(anglais, u"Import du 2024-07-01"_s);
    EXPECT_TRUE(anglais.contains(u"2024-07-01"_s));
    EXPECT_EQ(nomAfficheDuLot(u"Import of 2024-07-01"_s), anglais);
    EXPECT_NE(nomAfficheDuLot(bureau), u"Bureau"_s);
}

TEST(NomDeLot, sortsByShownNameWithNumbersByValue)
{
    EXPECT_TRUE(lotAvant(u"Import 2"_s, u"import 10"_s));
    EXPECT_FALSE(lotAvant(u"import 10"_s, u"Import 2"_s));
    // Equal names must give false both ways, as a sort comparison has to be a strict weak
    // ordering.
    EXPECT_FALSE(lotAvant(u"Lot"_s, u"Lot"_s));
    // Rangés selon le nom affiché, pas le nom stocké.
    EXPECT_TRUE(lotAvant(u"/home/moi/Alpes"_s, u"/a/Zanzibar"_s));
    // By stored text "Import du" would come before "Import of". Both are shown with the same
    // wording, so the dates decide and 02 precedes 10.
    EXPECT_TRUE(lotAvant(u"Import of 2024-01-02"_s, u"Import du 2024-01-10"_s));
}
} // namespace
