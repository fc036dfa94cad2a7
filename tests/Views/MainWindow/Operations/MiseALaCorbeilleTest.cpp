// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreAuxOperations.h"

#include "Views/MainWindow/DialoguesContribues.h"
#include "Views/MainWindow/Operations/DialogueSuppression.h"
#include "Views/MainWindow/Operations/MiseDesFichiers.h"

#include <QDirIterator>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window's Trash, moved through the real Trash of the test's own $XDG_DATA_HOME, with the
// paths a test refuses failing as a locked file would (the tests run as root).
struct UneCorbeille : FenetreAuxOperations {
    // Computed when the fixture is constructed, so the data directory has to be in place before
    // any test of this suite starts.
    QString racine = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
    // File names in the order the moves were tried. A refused file is listed too, because the name
    // is added before the refusal is decided.
    QStringList essayes;
    // Bare file names, without their folder. The set is read at each move, so a test can fill it
    // after the first removal to make only the redo fail.
    QSet<QString> refuses;

    // The Trash lies outside the temporary folder of the photos, so it outlives a test. Without
    // this removal, `dansLaCorbeille()` would also list what an earlier test left there.
    void SetUp() override
    {
        FenetreAuxOperations::SetUp();
        QDir(racine).removeRecursively();
    }

    MiseDesFichiers::Mettre mettre()
    {
        // The closure holds the fixture by pointer: operations made with it must not move a file
        // once the fixture is gone.
        return [this](const QString& fichier) -> Trash::MiseALaCorbeille {
            essayes << QFileInfo(fichier).fileName();
            // A refusal returns before the disk is touched, with an empty first value and the
            // reason that the failure banner then quotes.
            if (refuses.contains(QFileInfo(fichier).fileName()))
                return {QString(), u"Opération non permise"_s};
            return Trash::mettre(fichier);
        };
    }

    // The original paths the Trash lists, read from its ".trashinfo" records (what a file
    // manager lists), by file name, sorted.
    QStringList dansLaCorbeille() const
    {
        QStringList noms;
        // When the folder does not exist, the iterator yields nothing and the result is an empty
        // list, which is also what an empty Trash gives.
        QDirIterator it(racine + u"/info"_s, {u"*.trashinfo"_s}, QDir::Files);
        while (it.hasNext()) {
            QFile fiche(it.next());
            EXPECT_TRUE(fiche.open(QIODevice::ReadOnly));
            // The path is percent-encoded after the five characters of "Path=":
            // "Path=/tmp/a%20b.jpg" gives "a b.jpg".
            for (const QByteArray& ligne : fiche.readAll().split('\n'))
                if (ligne.startsWith("Path="))
                    noms << QFileInfo(QUrl::fromPercentEncoding(ligne.mid(5))).fileName();
        }
        // A directory is read in no set order. The sort goes by character code, so "IMG_1.JPG"
        // comes before "IMG_1.xmp" in the expected lists.
        noms.sort();
        return noms;
    }

    bool surLeDisque(const QString& nom) const { return QFileInfo::exists(chemin(nom)); }

    // To be called before `ouvrir()`, which saves the photos added so far and opens the window
    // over them.
    void cinqPhotos()
    {
        for (const QString& lettre : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}) {
            auto p = ajouter(lettre, lettre + u".jpg"_s);
            // B has a RAW twin: its JPEG moves first, then the twin may fail.
            if (lettre == u"B"_s) {
                ecrire(u"B.CR2"_s);
                p->setCompanionPath(chemin(u"B.CR2"_s));
            }
        }
    }
};

} // namespace

TEST_F(UneCorbeille, moveEachFileOfARawAndJpegPairOnceInOrderAndUndoBringsThemBack)
{
    // Here the RAW is the main file and the JPEG its companion. Both share the base name IMG_1,
    // hence the same sidecar, which must still be moved a single time.
    auto a = ajouter(u"A"_s, u"IMG_1.CR2"_s);
    a->setCompanionPath(chemin(u"IMG_1.JPG"_s));
    ecrire(u"IMG_1.JPG"_s);
    ecrire(u"IMG_1.xmp"_s);
    ecrire(u"IMG_1.xmp.avant-pictavo"_s);
    ouvrir();
    auto ops = operations(mettre());
    etat().setSelection({ids[u"A"_s]});
    // The route of the real dialog: the pending photos are set first, then the contributed factory
    // builds the dialog, and accepting it moves the files before `accept()` returns.
    etat().setPendingSuppression({photo(u"A"_s)});

    DialoguesContribues dialogues;
    ops->contribuer(dialogues);
    std::unique_ptr<QDialog> dialogue(dialogues.suppression(fenetre.get()));
    ASSERT_TRUE(dialogue);
    EXPECT_EQ(dialogue->windowTitle(), u"Mettre à la Corbeille le fichier de cette photo ?"_s);
    dialogue->accept();

    // The main file goes first, followed by its sidecar and the sidecar's backup, and the
    // companion comes last.
    EXPECT_EQ(essayes, (QStringList{u"IMG_1.CR2"_s, u"IMG_1.xmp"_s, u"IMG_1.xmp.avant-pictavo"_s, u"IMG_1.JPG"_s}));
    EXPECT_EQ(
        dansLaCorbeille(), (QStringList{u"IMG_1.CR2"_s, u"IMG_1.JPG"_s, u"IMG_1.xmp"_s, u"IMG_1.xmp.avant-pictavo"_s}));
    EXPECT_EQ(presentes(), QString());
    EXPECT_TRUE(etat().selection().isEmpty());
    ASSERT_TRUE(etat().banner());
    EXPECT_EQ(etat().banner()->title, u"Photo supprimée"_s);
    EXPECT_EQ(etat().banner()->message, u"Les fichiers sont dans la Corbeille ; Ctrl+Z les remet."_s);
    EXPECT_FALSE(etat().banner()->isError);
    ASSERT_EQ(pile().count(), 1);
    EXPECT_EQ(pile().undoText(), u"Suppression d'une photo"_s);

    pile().undo();
    EXPECT_EQ(dansLaCorbeille(), QStringList());
    for (const QString& nom : {u"IMG_1.CR2"_s, u"IMG_1.JPG"_s, u"IMG_1.xmp"_s, u"IMG_1.xmp.avant-pictavo"_s})
        EXPECT_TRUE(surLeDisque(nom)) << nom.toStdString();
    // Stops the test here if the photo is not back, since `photo()` returns null for an absent one
    // and the next lines dereference it.
    ASSERT_EQ(presentes(), u"A"_s);
    EXPECT_FALSE(photo(u"A"_s)->fileIsMissing());
    EXPECT_EQ(photo(u"A"_s)->companionPath(), chemin(u"IMG_1.JPG"_s));
}

TEST_F(UneCorbeille, keepsWholeThePhotosWhoseFilesFailAndRemovesTheOthers)
{
    cinqPhotos();
    ouvrir();
    // Two kinds of failure: B fails on its second file, once its first has already moved, and D on
    // its only one.
    refuses = {u"B.CR2"_s, u"D.jpg"_s};
    auto ops = operations(mettre());
    // Iterating a QHash yields its values, so this selects the identifiers of all five photos.
    etat().setSelection(QSet<QUuid>(ids.cbegin(), ids.cend()));

    ops->mettreALaCorbeille(photos(u"ABCDE"_s));

    EXPECT_EQ(presentes(), u"BD"_s);
    EXPECT_TRUE(etat().selection().isEmpty()) << "the failed photos leave the selection too";
    EXPECT_EQ(dansLaCorbeille(), (QStringList{u"A.jpg"_s, u"C.jpg"_s, u"E.jpg"_s}));
    // B's JPEG had gone before its twin failed: it is back beside it.
    for (const QString& nom : {u"B.jpg"_s, u"B.CR2"_s, u"D.jpg"_s})
        EXPECT_TRUE(surLeDisque(nom)) << nom.toStdString();
    ASSERT_EQ(pile().count(), 1);
    EXPECT_EQ(pile().undoText(), u"Suppression de 3 photos"_s);
    ASSERT_TRUE(etat().banner());
    EXPECT_TRUE(etat().banner()->isError);
    EXPECT_EQ(etat().banner()->title, u"Suppression incomplète"_s);
    // Each failure is named by the photo's main file, B.jpg, although the file refused was B.CR2.
    EXPECT_EQ(etat().banner()->message, u"B.jpg — Opération non permise, D.jpg — Opération non permise"_s);

    // The step covers A, C and E alone; B and D never left the library, and must not come back
    // twice.
    pile().undo();
    EXPECT_EQ(presentes(), u"ABCDE"_s);
    EXPECT_EQ(dansLaCorbeille(), QStringList());
}

TEST_F(UneCorbeille, whereEveryPhotoFailsRegistersNoStep)
{
    ajouter(u"A"_s, u"A.jpg"_s);
    ajouter(u"B"_s, u"B.jpg"_s);
    ouvrir();
    refuses = {u"A.jpg"_s, u"B.jpg"_s};
    auto ops = operations(mettre());
    etat().setSelection({ids[u"A"_s], ids[u"B"_s]});

    ops->mettreALaCorbeille(photos(u"AB"_s));

    // With nothing removed there is nothing to undo, and an empty step would make Ctrl+Z appear to
    // do nothing.
    EXPECT_EQ(pile().count(), 0);
    EXPECT_EQ(presentes(), u"AB"_s);
    EXPECT_TRUE(etat().selection().isEmpty());
    ASSERT_TRUE(etat().banner());
    EXPECT_TRUE(etat().banner()->isError);
    EXPECT_EQ(dansLaCorbeille(), QStringList());
}

TEST_F(UneCorbeille, undoRedoUndoMovesBackWhatTheRedoMoved)
{
    ajouter(u"A"_s, u"A.jpg"_s);
    ajouter(u"B"_s, u"B.jpg"_s);
    ouvrir();
    auto ops = operations(mettre());
    ops->mettreALaCorbeille(photos(u"AB"_s));
    ASSERT_EQ(dansLaCorbeille(), (QStringList{u"A.jpg"_s, u"B.jpg"_s}));

    pile().undo();
    ASSERT_EQ(dansLaCorbeille(), QStringList());
    // The redo moves the files afresh, so the undo after it has to work from this second move and
    // not from the first.
    pile().redo();
    EXPECT_EQ(presentes(), QString());
    EXPECT_EQ(dansLaCorbeille(), (QStringList{u"A.jpg"_s, u"B.jpg"_s}));
    pile().undo();
    EXPECT_EQ(dansLaCorbeille(), QStringList());
    EXPECT_TRUE(surLeDisque(u"A.jpg"_s));
    EXPECT_TRUE(surLeDisque(u"B.jpg"_s));
    EXPECT_EQ(presentes(), u"AB"_s);
    EXPECT_FALSE(photo(u"A"_s)->fileIsMissing());
}

TEST_F(UneCorbeille, redoKeepsWholeAPhotoWhoseFilesNowFail)
{
    auto a = ajouter(u"A"_s, u"A.jpg"_s);
    a->setCompanionPath(chemin(u"A.CR2"_s));
    ecrire(u"A.CR2"_s);
    ajouter(u"B"_s, u"B.jpg"_s);
    ouvrir();
    auto ops = operations(mettre());
    ops->mettreALaCorbeille(photos(u"AB"_s));
    pile().undo();

    // Refused only now, so that the first removal and its undo succeed. The redo moves A.jpg,
    // fails on its twin, and has to bring A.jpg back.
    refuses = {u"A.CR2"_s};
    pile().redo();

    EXPECT_EQ(presentes(), u"A"_s);
    EXPECT_TRUE(surLeDisque(u"A.jpg"_s));
    EXPECT_TRUE(surLeDisque(u"A.CR2"_s));
    EXPECT_EQ(dansLaCorbeille(), QStringList{u"B.jpg"_s});
    // Only B is put back, as the redo left A in the library.
    pile().undo();
    EXPECT_EQ(presentes(), u"AB"_s);
    EXPECT_EQ(dansLaCorbeille(), QStringList());
}

TEST_F(UneCorbeille, undoAfterTheTrashWasEmptiedBringsThePhotosBackMissingTheirFiles)
{
    ajouter(u"A"_s, u"A.jpg"_s);
    // B is in the library with no file on disk, while A loses its file later, when the Trash is
    // deleted.
    ajouter(u"B"_s, u"B.jpg"_s, false);
    ouvrir();
    auto ops = operations(mettre());
    ops->mettreALaCorbeille(photos(u"AB"_s));
    EXPECT_EQ(presentes(), QString()) << "a photo with no file on disk is removed all the same";
    EXPECT_EQ(etat().banner()->title, u"2 photos supprimées"_s);

    ASSERT_TRUE(QDir(racine).removeRecursively());
    pile().undo();

    EXPECT_EQ(presentes(), u"AB"_s);
    // The records return even though their files cannot: A's went with the Trash, and B's was
    // never there.
    EXPECT_TRUE(photo(u"A"_s)->fileIsMissing());
    EXPECT_TRUE(photo(u"B"_s)->fileIsMissing());
}

TEST(LesEchecsDeLaCorbeille, areListedUpToThreeThenCut)
{
    // The language is shared by the whole process, so it is put back at the end for the tests that
    // follow.
    const LangueInterface avant = langueCourante();
    struct Cas {
        LangueInterface langue;
        QStringList lignes;
        QString message;
    };
    // Three lines are joined in full; five keep the first three, with the ellipsis stuck to the
    // last. The separator follows the language, "、" without a space in Chinese.
    const QList<Cas> cas{
        {LangueInterface::francais, {u"a"_s}, u"a"_s},
        {LangueInterface::francais, {u"a"_s, u"b"_s, u"c"_s}, u"a, b, c"_s},
        {LangueInterface::francais, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, u"a, b, c…"_s},
        {LangueInterface::chinois, {u"a"_s, u"b"_s}, u"a、b"_s},
    };
    for (const Cas& c : cas) {
        definirLangueCourante(c.langue);
        EXPECT_EQ(MiseDesFichiers::messageDesEchecs(c.lignes), c.message);
    }
    definirLangueCourante(avant);
}

TEST(DialogueSuppression, countsThePhotosAndShowsItsTitleAndMessage)
{
    const LangueInterface avant = langueCourante();
    definirLangueCourante(LangueInterface::francais);
    // Counts the calls of the confirmation callback, which closing the dialog by `reject()` must
    // leave at zero.
    int confirme = 0;
    DialogueSuppression dialogue(3, [&confirme] { ++confirme; });
    EXPECT_EQ(dialogue.titre(), u"Mettre à la Corbeille les fichiers de ces 3 photos ?"_s);
    EXPECT_TRUE(dialogue.message().contains(u"Ctrl+Z les remet."_s));
    EXPECT_FALSE(dialogue.message().contains(u"Finder"_s));
    dialogue.show();
    enregistrerInstantanes(dialogue, u"DialogueSuppression"_s);
    dialogue.reject();
    EXPECT_EQ(confirme, 0);
    definirLangueCourante(avant);
}
