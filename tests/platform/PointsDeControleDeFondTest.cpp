// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/PointsDeControleDeFond.h"

#include "platform/Store/FichierDeMagasin.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Opens the store file as the library's connections do: no read of it until a statement needs one.
FichierDeMagasin ouvrir(const QString& chemin, bool creer)
{
    auto fichier = FichierDeMagasin::ouvrir(chemin, {creer, 5000});
    if (!fichier)
        throw std::runtime_error(fichier.echec().message.toStdString());
    if (!fichier->executer(QStringLiteral("PRAGMA synchronous = NORMAL")))
        throw std::runtime_error("synchronous");
    return *std::move(fichier);
}

} // namespace

// The commit that brings the log past its threshold has it copied into the store file by the
// worker's own connection, opened for it and never used before: the file holds the rows after it.
TEST(ABackgroundCheckpoint, copiesTheLogIntoTheFileWithAConnectionThatHasReadNothingYet)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("default.store"));
    FichierDeMagasin principale = ouvrir(chemin, true);
    ASSERT_TRUE(principale.executer(QStringLiteral("PRAGMA journal_mode = WAL")));
    ASSERT_TRUE(principale.executer(QStringLiteral("CREATE TABLE T (X BLOB)")));
    auto points = std::make_unique<PointsDeControleDeFond>([chemin] { return ouvrir(chemin, false); });
    points->surveiller(principale.connexion());

    // One commit past the threshold, a row a page.
    constexpr qint64 lignes = PointsDeControleDeFond::seuilEnPages + 100;
    ASSERT_TRUE(principale.executer(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                   "WHERE i < %1) INSERT INTO T SELECT zeroblob(3000) FROM n")
            .arg(lignes)));
    // The worker has ended what that commit asked for once the object is gone.
    sqlite3_wal_hook(principale.connexion(), nullptr, nullptr);
    points.reset();

    EXPECT_GE(QFileInfo(chemin).size(), lignes * 3000) << "the log was not copied into the file";
}
