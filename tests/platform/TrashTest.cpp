// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Trash/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <glib.h>

namespace {

// Points $XDG_DATA_HOME and the current folder elsewhere for one test.
class AutreEnvironnement {
public:
    // Both old values are read in the initialisers, before the body replaces them. Code under test
    // must run after this object is built to see the new data folder.
    AutreEnvironnement(const QByteArray& donnees, const QString& dossierCourant)
        : ancienneDonnees(qgetenv("XDG_DATA_HOME")), ancienDossier(QDir::currentPath())
    {
        qputenv("XDG_DATA_HOME", donnees);
        QDir::setCurrent(dossierCourant);
    }
    // Tests declare this object after their QTemporaryDir, so it is destroyed first and the
    // process has left the temporary folder when that is removed. A variable that was unset comes
    // back set but empty, which the XDG rules treat alike.
    ~AutreEnvironnement()
    {
        qputenv("XDG_DATA_HOME", ancienneDonnees);
        QDir::setCurrent(ancienDossier);
    }

private:
    QByteArray ancienneDonnees;
    QString ancienDossier;
};

// Creates the file or replaces its content; the bytes are on disk when it returns, as QFile closes
// on destruction. A failed ASSERT leaves this function only, not the test that called it.
void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
}

} // namespace

TEST(TheTrash, isMadeInADataFolderThatDoesNotExistYet)
{
    QTemporaryDir dossier;
    // Three levels are missing, so making only the last folder would not be enough.
    const QString donnees = dossier.path() + QStringLiteral("/not/yet/there");
    AutreEnvironnement environnement(donnees.toUtf8(), dossier.path());
    const QString photo = dossier.path() + QStringLiteral("/IMG_0001.jpg");
    ecrire(photo, "photo");

    const auto mise = Trash::mettre(photo);
    ASSERT_TRUE(mise.reussie()) << mise.erreur.toStdString();
    // The full path pins the layout: the item goes in files/, and its record in info/ under the
    // item's whole name, extension included, with .trashinfo added.
    EXPECT_EQ(mise.dansLaCorbeille, donnees + QStringLiteral("/Trash/files/IMG_0001.jpg"));
    EXPECT_TRUE(Trash::existe(donnees + QStringLiteral("/Trash/info/IMG_0001.jpg.trashinfo")));
}

TEST(TheTrash, refusesAnItemWhenNoTrashFolderCanBeMadeAndLeavesItInPlace)
{
    // The data folder sits below a plain file: no trash folder can exist there.
    QTemporaryDir dossier;
    ecrire(dossier.path() + QStringLiteral("/plain"), "not a folder");
    // An empty folder made for the purpose, so that anything written relative to the current
    // folder would show up in the last check.
    const QString courant = dossier.path() + QStringLiteral("/current");
    ASSERT_TRUE(QDir().mkpath(courant));
    AutreEnvironnement environnement((dossier.path() + QStringLiteral("/plain/data")).toUtf8(), courant);
    const QString photo = dossier.path() + QStringLiteral("/IMG_0002.jpg");
    ecrire(photo, "photo");

    const auto mise = Trash::mettre(photo);
    EXPECT_FALSE(mise.reussie());
    EXPECT_FALSE(mise.erreur.isEmpty());
    // Reads the bytes back instead of testing existence, so that an original left in place but
    // emptied would be noticed too.
    QFile relu(photo);
    ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
    EXPECT_EQ(relu.readAll(), "photo");
    // Nothing strayed into the current folder.
    EXPECT_TRUE(QDir(courant).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

TEST(TheTrash, putsBackOnlyWhatItHoldsAndOnlyOntoAFreePlace)
{
    // The environment is left as it is here, so the item goes to whichever trash it gives; the
    // successful putting back further down takes it out again.
    QTemporaryDir dossier;
    const QString photo = dossier.path() + QStringLiteral("/IMG_0003.jpg");
    ecrire(photo, "photo");
    const auto mise = Trash::mettre(photo);
    ASSERT_TRUE(mise.reussie()) << mise.erreur.toStdString();

    // Another file now has the original name. Each refusal below has to leave the item in the
    // trash, since the next call works on the same one.
    ecrire(photo, "newcomer");
    EXPECT_EQ(Trash::remettre(mise.dansLaCorbeille, photo), Trash::Remise::placePrise);
    ASSERT_TRUE(QFile::remove(photo));
    // The folder "gone" does not exist, so the place is free but cannot be reached: that is a
    // different answer from a place already taken.
    EXPECT_EQ(Trash::remettre(mise.dansLaCorbeille, dossier.path() + QStringLiteral("/gone/IMG_0003.jpg")),
        Trash::Remise::impossible);
    EXPECT_EQ(Trash::remettre(mise.dansLaCorbeille, photo), Trash::Remise::remise);
    // The same call a second time: the item left the trash just before, so there is nothing to put
    // back.
    EXPECT_EQ(Trash::remettre(mise.dansLaCorbeille, photo), Trash::Remise::absenteDeLaCorbeille);
}

namespace {

// The original path of a Trash record as the desktop's own library reads it back (the key file
// reader and the URL unescaping a file manager restores with); empty when it cannot.
QString cheminLuParGLib(const QString& record)
{
    GKeyFile* fiche = g_key_file_new();
    QString chemin;
    if (g_key_file_load_from_file(fiche, QFile::encodeName(record).constData(), G_KEY_FILE_NONE, nullptr)) {
        // Null when the group or the key is missing. The string belongs to the caller, like the
        // unescaped one below.
        gchar* brut = g_key_file_get_string(fiche, "Trash Info", "Path", nullptr);
        // Gives null for a malformed escape: a path written raw with "%zz" in it would end as an
        // empty result, not as a wrong path.
        gchar* clair = brut ? g_uri_unescape_string(brut, nullptr) : nullptr;
        if (clair)
            chemin = QFile::decodeName(clair);
        // g_free accepts null, so both calls are right whichever of the two steps gave nothing.
        g_free(clair);
        g_free(brut);
    }
    g_key_file_free(fiche);
    return chemin;
}

} // namespace

TEST(TheTrash, recordsTheOriginalPathEscapedSoThatAFileManagerRestoresIt)
{
    // Each name strains one part of the format. "a%20b%zz.jpg" looks escaped already and must be
    // written "a%2520b%25zz.jpg" to read back the same; the names with line breaks would, written
    // raw, add Path, DeletionDate or group lines of their own.
    for (const QString& nom :
        {QStringLiteral("plain.jpg"), QStringLiteral("with two  spaces.jpg"), QStringLiteral("Élodie à l'été.jpg"),
            QStringLiteral("100% sûr.jpg"), QStringLiteral("a%20b%zz.jpg"), QStringLiteral("日本 #1?.jpg"),
            QStringLiteral("two\nlines.jpg"), QStringLiteral("a\ttab.jpg"), QStringLiteral("\nPath=x\nDeletionDate=y.jpg"),
            QStringLiteral("[Trash Info]=\r\n.jpg")}) {
        SCOPED_TRACE(nom.toStdString());
        // A new folder and a new trash for each name, so no item meets one left by the name
        // before.
        QTemporaryDir dossier;
        AutreEnvironnement environnement((dossier.path() + QStringLiteral("/data")).toUtf8(), dossier.path());
        // No slash follows "album ", so it begins the file name: the first file is "album
        // plain.jpg".
        const QString photo = dossier.path() + QStringLiteral("/album ") + nom;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(photo).path()));
        ecrire(photo, "photo");

        const auto mise = Trash::mettre(photo);
        ASSERT_TRUE(mise.reussie()) << mise.erreur.toStdString();
        // Built from the name the item has in the trash rather than from nom, since the record
        // follows that one.
        const QString record = dossier.path() + QStringLiteral("/data/Trash/info/")
            + QFileInfo(mise.dansLaCorbeille).fileName() + QStringLiteral(".trashinfo");
        QFile brut(record);
        ASSERT_TRUE(brut.open(QIODevice::ReadOnly));
        const QByteArray texte = brut.readAll();
        EXPECT_TRUE(texte.startsWith("[Trash Info]\n")) << texte.toStdString();
        EXPECT_TRUE(texte.contains("\nDeletionDate=")) << texte.toStdString();
        EXPECT_EQ(cheminLuParGLib(record), photo);
        // Outside the unreserved bytes and "/", nothing is written as it is.
        const qsizetype debut = texte.indexOf("\nPath=") + 6;
        const QByteArray ecrit = texte.mid(debut, texte.indexOf('\n', debut) - debut);
        // Bytes of 0x80 and above fall outside these ranges whether char is signed or not, so a
        // raw UTF-8 letter fails the check. "%" is let through as the start of an escape.
        for (const char octet : ecrit)
            EXPECT_TRUE(QByteArray("/%-._~").contains(octet) || (octet >= 'a' && octet <= 'z')
                || (octet >= 'A' && octet <= 'Z') || (octet >= '0' && octet <= '9'))
                << "byte " << int(uchar(octet)) << " written as it is in " << ecrit.toStdString();

        // Our own putting back still finds its place and removes the record.
        EXPECT_EQ(Trash::remettre(mise.dansLaCorbeille, photo), Trash::Remise::remise);
        EXPECT_TRUE(QFileInfo::exists(photo));
        EXPECT_FALSE(QFileInfo::exists(record));
    }
}

TEST(TheTrash, putsBackAnItemWhoseRecordWasWrittenUnescapedBefore)
{
    QTemporaryDir dossier;
    AutreEnvironnement environnement((dossier.path() + QStringLiteral("/data")).toUtf8(), dossier.path());
    const QString photo = dossier.path() + QStringLiteral("/100% été.jpg");
    ecrire(photo, "photo");
    const auto mise = Trash::mettre(photo);
    ASSERT_TRUE(mise.reussie()) << mise.erreur.toStdString();
    const QString record = dossier.path() + QStringLiteral("/data/Trash/info/")
        + QFileInfo(mise.dansLaCorbeille).fileName() + QStringLiteral(".trashinfo");
    // The escaped record just written gives way to one with the raw path. Its "%" is followed by a
    // space, so it is no valid escape, and the putting back has to match the path as it stands.
    ASSERT_TRUE(QFile::remove(record));
    ecrire(record, "[Trash Info]\nPath=" + QFile::encodeName(photo) + "\nDeletionDate=2024-01-02T03:04:05\n");

    EXPECT_EQ(Trash::remettre(mise.dansLaCorbeille, photo), Trash::Remise::remise);
    EXPECT_TRUE(QFileInfo::exists(photo));
    EXPECT_FALSE(QFileInfo::exists(record));
}
