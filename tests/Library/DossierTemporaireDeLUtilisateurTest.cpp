// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Disque/DossierTemporaireDeLUtilisateur.h"
#include "Library/Vignettes/Vignettes.h"
#include "Sending/FichiersDEnvoi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks that the program's temporary folder belongs to the current user and is closed to all
// others, and that an unsuitable item already at its path is not used. `privePourMoi` is the
// measure for the tests: a real folder, owned by this user, with no permission for group or
// others. `dossierTemporaireDeLUtilisateurSous` takes the parent folder as an argument, which lets
// the tests plant things in a temporary place before the call.
bool privePourMoi(const QString& chemin)
{
    // `lstat` describes a link itself and not its target, so a link to a private folder fails the
    // `S_ISDIR` test. For the permissions, 0700 & 077 gives 0 and passes, while 0777 & 077 gives
    // 077 and fails.
    struct stat infos {};
    return ::lstat(chemin.toLocal8Bit().constData(), &infos) == 0 && S_ISDIR(infos.st_mode)
        && infos.st_uid == ::getuid() && (infos.st_mode & 077) == 0;
}

TEST(TheUsersTemporaryFolder, holdsTheSendFolderAndTheInMemoryThumbnailsPrivately)
{
    const QString dossier = dossierTemporaireDeLUtilisateur();
    EXPECT_TRUE(privePourMoi(dossier)) << dossier.toStdString();
    // Both folders must lie directly inside the private one, whose permissions then keep other
    // users out of them too.
    EXPECT_EQ(QFileInfo(dossierDEnvoi()).absolutePath(), dossier);
    EXPECT_EQ(QFileInfo(dossierDesVignettesEnMemoire()).absolutePath(), dossier);
}

TEST(TheUsersTemporaryFolder, isMadeOnceAndThenKept)
{
    QTemporaryDir base;
    const QString premier = dossierTemporaireDeLUtilisateurSous(base.path());
    EXPECT_EQ(premier, base.filePath(QStringLiteral("pictavo-%1").arg(::getuid())));
    EXPECT_TRUE(privePourMoi(premier));
    // The second call meets the folder made by the first. It is ours and private, so it is used
    // again and no other one is created.
    EXPECT_EQ(dossierTemporaireDeLUtilisateurSous(base.path()), premier);
}

// Whatever someone planted at the per-user path is refused: the program works in a folder of its
// own instead and leaves the planted one as it was.
TEST(TheUsersTemporaryFolder, refusesWhatSomeoneElsePlantedThere)
{
    // Each case puts one unsuitable item at the path the program would choose; `ailleurs` is a
    // second free path for cases that need a target.
    const struct {
        const char* cas;
        std::function<void(const QString& chemin, const QString& ailleurs)> planter;
    } cas[] = {
        {"a folder of another user",
            [](const QString& c, const QString&) {
                QDir().mkpath(c);
                ::chmod(c.toLocal8Bit().constData(), 0700);
                // The mode is already 0700, so the owner is the only thing that sets this folder
                // apart from an acceptable one.
                ASSERT_EQ(::chown(c.toLocal8Bit().constData(), 54321, 54321), 0);
            }},
        {"a link to a folder of ours",
            [](const QString& c, const QString& ailleurs) {
                QDir().mkpath(ailleurs);
                ::chmod(ailleurs.toLocal8Bit().constData(), 0700);
                // The target is ours and private. Only the fact that the path is a link can lead
                // to its refusal, so a check that follows links would miss it.
                ASSERT_TRUE(QFile::link(ailleurs, c));
            }},
        {"a folder others may open",
            [](const QString& c, const QString&) {
                // The mode is set explicitly afterwards because the one given by `mkpath` depends
                // on the process's umask.
                QDir().mkpath(c);
                ::chmod(c.toLocal8Bit().constData(), 0777);
            }},
        {"a file",
            [](const QString& c, const QString&) {
                QFile f(c);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }},
    };
    for (const auto& [nom, planter] : cas) {
        SCOPED_TRACE(nom);
        // A new parent for each case keeps the planted items apart.
        QTemporaryDir base;
        const QString chemin = base.filePath(QStringLiteral("pictavo-%1").arg(::getuid()));
        planter(chemin, base.filePath(QStringLiteral("ailleurs")));
        const QString dossier = dossierTemporaireDeLUtilisateurSous(base.path());
        // The replacement must have another path, lie under the same parent and be as private as
        // the usual folder.
        EXPECT_NE(dossier, chemin);
        EXPECT_TRUE(dossier.startsWith(base.path() + u'/'));
        EXPECT_TRUE(privePourMoi(dossier));
    }
}

} // namespace
