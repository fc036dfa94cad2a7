// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/Desinstallation.h"

#include "support/MagasinDeTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Checks which files and folders `Desinstallation::plan` proposes to remove for an application,
// without removing anything. The fixture builds a user's data, config, cache and state folders in
// a temporary place, each test creates the items it needs, and the plan is compared as an ordered
// list. A program file comes at the end of that list when it can be removed, and is reported in
// `applicationRestante` when it has to be left to the user. Items that don't exist are left out.
const QString identifiant = QStringLiteral("com.pictavo.Pictavo");

// A user's folders in a temporary place.
struct AUserHome : ::testing::Test {
    QTemporaryDir dossier;
    // `chemin` reads `dossier`, so this member has to stay declared after it. The four paths are
    // only names here, and a test creates those it wants to exist.
    Desinstallation::DossiersDeLUtilisateur dossiers{
        chemin("data"), chemin("config"), chemin("cache"), chemin("state")};

    QString chemin(const char* relatif) const { return dossier.path() + QLatin1Char('/') + QString::fromUtf8(relatif); }
    void creerDossier(const char* relatif) { ASSERT_TRUE(QDir().mkpath(chemin(relatif))); }
    // The execute permission is added on request because the plan treats a file without it as
    // something other than a program.
    void creerFichier(const char* relatif, bool executable = false)
    {
        ecrireLeFichier(chemin(relatif), "x");
        if (executable)
            QFile::setPermissions(chemin(relatif), QFile::permissions(chemin(relatif)) | QFile::ExeOwner);
    }
    // Fills in the test's identifier and folders. An empty `application` means that there is no
    // program file to consider.
    std::optional<Desinstallation::Plan> plan(const QString& magasin, const QString& application = {}) const
    {
        return Desinstallation::plan(magasin, identifiant, dossiers, application);
    }
};

} // namespace

TEST_F(AUserHome, getsNoPlanForAnIdentifierThatIsNotTheApplicationsOwn)
{
    // The identifiers are empty, end in an empty part, lack the last part, start with another
    // prefix, or contain `/../`, which would climb out of a folder if it were joined to a path.
    // Each must give no plan at all, not an empty one.
    for (const char* mauvais : {"", "com.pictavo.", "com.pictavo", "org.example.Pictavo", "com.pictavo.a/../b"})
        EXPECT_EQ(Desinstallation::plan(chemin("data/Pictavo/default.store"), QString::fromUtf8(mauvais), dossiers, {}),
            std::nullopt)
            << mauvais;
}

TEST_F(AUserHome, listsTheApplicationFolderThenTheOtherFoldersOfTheApplication)
{
    creerFichier("data/Pictavo/default.store");
    creerFichier("data/Pictavo/default.store-wal");
    creerDossier("data/Pictavo/Vignettes Pictavo");
    creerFichier("cache/Pictavo/QtWebEngine/Default/Cache/data_0");
    creerFichier("config/Pictavo/preferences.json");
    creerFichier("data/applications/com.pictavo.Pictavo.desktop");
    creerFichier("data/applications/org.other.App.desktop");
    creerDossier("cache/Other");

    const auto resultat = plan(chemin("data/Pictavo/default.store"));
    ASSERT_TRUE(resultat.has_value());
    // The comparison covers the order as well as the contents. The state folder was not created
    // and so is missing, and the other application's desktop entry and cache folder stay out of
    // the list.
    EXPECT_EQ(resultat->elements,
        (QStringList{chemin("data/Pictavo"), chemin("cache/Pictavo"), chemin("config/Pictavo"),
            chemin("data/applications/com.pictavo.Pictavo.desktop")}));
    EXPECT_FALSE(resultat->applicationRestante.has_value());
}

TEST_F(AUserHome, listsOnlyTheStoresOwnItemsWhenTheStoreLivesInAnotherFolder)
{
    // The store lies directly in the data folder, which other programs share. Listing that whole
    // folder would take `someone-elses.db` with it, so the store's items are named one by one.
    creerFichier("data/default.store");
    creerFichier("data/default.store-shm");
    creerDossier("data/.default_SUPPORT/_EXTERNAL_DATA");
    creerDossier("data/Bibliothèque avant la 1.7");
    creerFichier("data/someone-elses.db");
    creerFichier("state/Pictavo/fenetres.json");

    const auto resultat = plan(chemin("data/default.store"));
    ASSERT_TRUE(resultat.has_value());
    // The missing write-ahead log and thumbnail folder are simply left out.
    EXPECT_EQ(resultat->elements,
        (QStringList{chemin("data/default.store"), chemin("data/default.store-shm"), chemin("data/.default_SUPPORT"),
            chemin("data/Bibliothèque avant la 1.7"), chemin("state/Pictavo")}));
}

TEST_F(AUserHome, movesTheProgramLastUnlessItRunsFromAMountedImage)
{
    creerDossier("data/Pictavo");
    creerFichier("bin/pictavo", true);
    creerFichier("Applications/.mount_PictavXyz/usr/bin/pictavo", true);
    creerFichier("bin/not-executable");

    auto resultat = plan(chemin("data/Pictavo/default.store"), chemin("bin/pictavo"));
    ASSERT_TRUE(resultat.has_value());
    // The program is the last element, after the data it works with.
    EXPECT_EQ(resultat->elements, (QStringList{chemin("data/Pictavo"), chemin("bin/pictavo")}));
    EXPECT_FALSE(resultat->applicationRestante.has_value());

    resultat = plan(chemin("data/Pictavo/default.store"), chemin("Applications/.mount_PictavXyz/usr/bin/pictavo"));
    ASSERT_TRUE(resultat.has_value());
    // A program under a `.mount_` folder is not put in the list, although it exists and is
    // executable; its path is handed back separately.
    EXPECT_EQ(resultat->elements, QStringList{chemin("data/Pictavo")});
    EXPECT_EQ(resultat->applicationRestante, chemin("Applications/.mount_PictavXyz/usr/bin/pictavo"));

    // A file without the execute permission, a missing path and a folder are no programs. They are
    // neither listed nor reported as left over.
    for (const char* autre : {"bin/not-executable", "bin/absent", "bin"}) {
        resultat = plan(chemin("data/Pictavo/default.store"), chemin(autre));
        ASSERT_TRUE(resultat.has_value());
        EXPECT_EQ(resultat->elements, QStringList{chemin("data/Pictavo")}) << autre;
        EXPECT_FALSE(resultat->applicationRestante.has_value()) << autre;
    }
}

TEST_F(AUserHome, leavesAProgramInstalledForEveryUserToTheUser)
{
    // The case relies on `/usr/bin` being closed to the current user, which is not so for root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "every folder is writable for root";
    const auto resultat = plan(chemin("data/Pictavo/default.store"), QStringLiteral("/usr/bin/true"));
    ASSERT_TRUE(resultat.has_value());
    // The store's folder was not created in this test and the program can't be removed, so the
    // list is empty. There is still a plan, because the identifier is valid.
    EXPECT_TRUE(resultat->elements.isEmpty());
    EXPECT_EQ(resultat->applicationRestante, QStringLiteral("/usr/bin/true"));
}
