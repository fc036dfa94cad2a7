// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/SauvegardeAvantLa17.h"

#include "support/MagasinDeTest.h"

#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload sits outside the unnamed
// namespace, next to the type it prints. A failed comparison then shows the case and its reason in
// words, such as echec(place : ...), instead of the raw bytes of the object.
void PrintTo(const SauvegardeAvantLa17& sauvegarde, std::ostream* flux)
{
    // The names are indexed by the numeric value of cas, so their order has to follow the
    // enumerators of SauvegardeAvantLa17::Cas. A new enumerator needs its name at the same
    // position.
    static const char* const noms[] = {"faite", "dejaPresente", "inutile", "echec"};
    *flux << noms[static_cast<int>(sauvegarde.cas)];
    // A result without a reason prints as the bare name, without empty parentheses.
    if (!sauvegarde.raison.isEmpty())
        *flux << "(" << sauvegarde.raison.toStdString() << ")";
}

namespace {

// The first test compares this text with LISEZ-MOI.txt byte for byte, so a change of wording,
// punctuation or final line break has to be made on both sides. The raw string keeps quotes and
// line breaks as typed.
const char lisezMoiAttendu[] = R"(Pictavo — la bibliothèque telle qu'elle était avant la 1.7

La 1.7 a gardé ici une copie de votre bibliothèque avant de l'ouvrir pour la première fois. Une version 1.6 rouvre la bibliothèque de la 1.7, mais en efface sans prévenir les fiches allemandes, espagnoles et chinoises. Pour revenir à une 1.6 avec cette copie :

1. Quittez Pictavo.
2. Dans le dossier « Pictavo », au-dessus de celui-ci, mettez à la Corbeille « default.store-wal » et « default.store-shm » s'ils existent. C'est indispensable : laissés là, ils seraient relus avec la copie et rendraient la bibliothèque de la 1.7, voire l'abîmeraient.
3. Remplacez « default.store » et le dossier « .default_SUPPORT » (caché : Ctrl-H dans le gestionnaire de fichiers) par ceux de ce dossier-ci.
4. Installez la 1.6, puis ouvrez-la.

Ce qui a été fait sous la 1.7 n'est pas dans cette copie.

---

Pictavo — your library as it was before version 1.7

Version 1.7 kept a copy of your library here before opening it for the first time. Version 1.6 can open a 1.7 library, but silently deletes its German, Spanish and Chinese metadata. To go back to 1.6 using this copy:

1. Quit Pictavo.
2. In the "Pictavo" folder, one level above this one, move "default.store-wal" and "default.store-shm" to the Bin if they are there. This step is essential: if left in place, they would be read together with the copy, bringing back the 1.7 library or even damaging it.
3. Replace "default.store" and the ".default_SUPPORT" folder (hidden: press Ctrl-H in the file manager) with the ones in this folder.
4. Install version 1.6, then open it.

Anything done in version 1.7 is not in this copy.
)";

// Answers the free-space question with "unknown". The tests that pass it still expect a copy,
// which sets the rule that an unknown amount of space does not stop the backup.
std::optional<qint64> placeNonIndiquee(const QString&)
{
    return std::nullopt;
}

// Each test gets a temporary folder of its own, deleted with the fixture. The store, the finished
// copy and the in-progress folder are siblings under Pictavo/, so the helpers below build their
// paths from the same root.
class ALibraryFolder : public ::testing::Test {
protected:
    QTemporaryDir racine;

    QString chemin(const QString& nom) const { return racine.filePath(QStringLiteral("Pictavo/") + nom); }
    QString magasin() const { return chemin(QStringLiteral("default.store")); }
    // Without a name this is the copy folder itself; with one it is an entry inside, so
    // copie("default.store") ends in "Bibliothèque avant la 1.7/default.store".
    QString copie(const QString& nom = {}) const
    {
        return chemin(QStringLiteral("Bibliothèque avant la 1.7") + (nom.isEmpty() ? QString() : u'/' + nom));
    }
    // The folder in which a copy is built. Tests expect it to be gone after a success as well as
    // after a failure, so that a half-made copy is not taken for a finished one.
    QString enCours() const { return chemin(QStringLiteral(".Bibliothèque avant la 1.7.en-cours")); }

    // A library written before 1.7, in rollback-journal mode, closed.
    void creerUneBibliothequeAvantLa17()
    {
        MagasinDeTest base(magasin());
        // The argument picks the age of the schema: false gives a library from before 1.7, which
        // is copied, and true gives one of 1.7 or later, which is left alone.
        base.creerLesTables(false);
        base.ajouterDesPhotos(2);
    }

    // What a refused or failed backup must leave behind: neither the final folder, which would
    // make the next call answer dejaPresente, nor the in-progress one.
    void attendreQuAucuneCopieNExiste()
    {
        EXPECT_FALSE(existeIci(copie()));
        EXPECT_FALSE(existeIci(enCours()));
    }
};

TEST_F(ALibraryFolder, copiesALibraryOlderThan17OnceWithThePagesStillInItsLog)
{
    // This connection stays open until the end of the test. SQLite folds the log into the store
    // and deletes it when the last connection closes, which would remove the situation under test.
    MagasinDeTest autreProgramme(magasin());
    // The journal mode is changed before the tables are made, so that tables and photos are
    // written to the log.
    autreProgramme.passerEnJournalSansPointDeControle();
    autreProgramme.creerLesTables(false);
    autreProgramme.ajouterDesPhotos(3);
    // Checks the premise: with pages still in the log, a plain file copy of default.store could
    // miss photos.
    ASSERT_GT(QFileInfo(magasin() + QStringLiteral("-wal")).size(), 0);
    // The file lies two folders deep, so the copy of the support folder has to be recursive.
    ecrireLeFichier(chemin(QStringLiteral(".default_SUPPORT/_EXTERNAL_DATA/A1")), "donnees externes");

    EXPECT_EQ(sauvegarderAvantLa17(magasin(), placeNonIndiquee), SauvegardeAvantLa17::faite());

    // Only the single-file copy, the support folder and the read-me: no log, no index.
    const QStringList contenu
        = QDir(copie()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // The listing is taken before the copy is opened below, since opening a database can create
    // side files. QDir::Hidden is needed to see the support folder, whose name starts with a dot.
    EXPECT_EQ(contenu,
        (QStringList{
            QStringLiteral(".default_SUPPORT"), QStringLiteral("LISEZ-MOI.txt"), QStringLiteral("default.store")}));
    EXPECT_EQ(lireLeFichier(copie(QStringLiteral(".default_SUPPORT/_EXTERNAL_DATA/A1"))), "donnees externes");
    EXPECT_EQ(lireLeFichier(copie(QStringLiteral("LISEZ-MOI.txt"))), QByteArray(lisezMoiAttendu));
    EXPECT_FALSE(existeIci(enCours()));
    {
        MagasinDeTest copieOuverte(copie(QStringLiteral("default.store")));
        // The journal mode of a WAL database is stored in its file, so "delete" shows that the
        // copy was taken out of that mode and stands without a log. The count of 3 shows that the
        // logged pages reached it.
        EXPECT_EQ(copieOuverte.valeur("PRAGMA journal_mode"), QStringLiteral("delete"));
        EXPECT_EQ(copieOuverte.valeur("SELECT count(*) FROM ZPHOTO"), QStringLiteral("3"));
    }

    // The second call finds the finished folder and makes no new copy. The library, still open in
    // the other connection, keeps its 3 photos.
    EXPECT_EQ(sauvegarderAvantLa17(magasin(), placeNonIndiquee), SauvegardeAvantLa17::dejaPresente());
    EXPECT_EQ(autreProgramme.valeur("SELECT count(*) FROM ZPHOTO"), QStringLiteral("3"));
}

TEST_F(ALibraryFolder, answersAlreadyThereWhenTheCopyFolderExistsEvenForAnOlderLibrary)
{
    creerUneBibliothequeAvantLa17();
    // The folder is left empty on purpose: its existence alone decides the answer, not what it
    // holds, and the call must not fill it.
    QDir().mkpath(copie());

    EXPECT_EQ(sauvegarderAvantLa17(magasin(), placeNonIndiquee), SauvegardeAvantLa17::dejaPresente());
    EXPECT_TRUE(QDir(copie()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(AStoreWithNothingToCopy, isLeftAsItIsAndNoCopyFolderIsMade)
{
    // Each case builds its own kind of store at the given path; the first one creates no file at
    // all.
    const struct {
        const char* cas;
        std::function<void(const QString&)> creer;
    } magasins[] = {
        {"no store at all", [](const QString&) {}},
        {"a library of 1.7 or later",
            [](const QString& chemin) {
                MagasinDeTest base(chemin);
                base.creerLesTables(true);
            }},
        {"a database without the photo table",
            [](const QString& chemin) {
                MagasinDeTest base(chemin);
                base.executer("CREATE TABLE notes (texte TEXT)");
            }},
        {"a file that is not a database",
            [](const QString& chemin) { ecrireLeFichier(chemin, QByteArray("pas une base\n").repeated(200)); }},
    };
    for (const auto& cas : magasins) {
        SCOPED_TRACE(cas.cas);
        QTemporaryDir dossier;
        const QString magasin = dossier.filePath(QStringLiteral("default.store"));
        cas.creer(magasin);
        // The bytes are compared before and after the call, because merely looking into a store to
        // judge its age must not alter it.
        const QByteArray octets = lireLeFichier(magasin);

        EXPECT_EQ(sauvegarderAvantLa17(magasin, placeNonIndiquee), SauvegardeAvantLa17::inutile());

        EXPECT_EQ(lireLeFichier(magasin), octets);
        EXPECT_FALSE(existeIci(dossier.filePath(QStringLiteral("Bibliothèque avant la 1.7"))));
        EXPECT_FALSE(existeIci(dossier.filePath(QStringLiteral(".Bibliothèque avant la 1.7.en-cours"))));
    }
}

TEST_F(ALibraryFolder, refusesTheCopyBeforeWritingAnythingWhenTheVolumeHasLessThanTwiceTheLibraryPlus64MiB)
{
    creerUneBibliothequeAvantLa17();
    // These 10000 bytes outside default.store make the support folder count visibly in the size of
    // the library.
    ecrireLeFichier(chemin(QStringLiteral(".default_SUPPORT/A1")), QByteArray(10000, 'x'));
    // 67108864 is 64 × 1024 × 1024, or 64 MiB. A library of 30000 bytes would need 60000 +
    // 67108864 = 67168864 bytes.
    const qint64 necessaire = 2 * tailleDeLaBibliotheque(magasin()) + 67108864;
    // Twice the support file alone is 20000 bytes, so this fails if the measured size leaves that
    // folder out.
    ASSERT_GT(necessaire, 67108864 + 2 * 10000);

    // One byte short must be refused, while the exact amount is accepted further down: the two
    // calls fix the limit from both sides.
    const qint64 libre = necessaire - 1;
    EXPECT_EQ(sauvegarderAvantLa17(magasin(), [=](const QString&) { return std::optional<qint64>(libre); }),
        SauvegardeAvantLa17::echec(QStringLiteral("place : ") + QString::number(libre)
            + QStringLiteral(" octets libres, ") + QString::number(necessaire) + QStringLiteral(" nécessaires")));
    attendreQuAucuneCopieNExiste();

    EXPECT_EQ(sauvegarderAvantLa17(magasin(), [=](const QString&) { return std::optional<qint64>(necessaire); }),
        SauvegardeAvantLa17::faite());
}

TEST_F(ALibraryFolder, rebuildsTheCopyInPlaceOfAnInProgressFolderLeftByAnInterruptedStart)
{
    creerUneBibliothequeAvantLa17();
    // These bytes are not a database. If the leftover were kept, the count of 2 below could not be
    // read from the copy.
    ecrireLeFichier(enCours() + QStringLiteral("/default.store"), "moitie de copie");

    EXPECT_EQ(sauvegarderAvantLa17(magasin(), placeNonIndiquee), SauvegardeAvantLa17::faite());

    EXPECT_FALSE(existeIci(enCours()));
    EXPECT_EQ(MagasinDeTest(copie(QStringLiteral("default.store"))).valeur("SELECT count(*) FROM ZPHOTO"),
        QStringLiteral("2"));
}

TEST_F(ALibraryFolder, removesALeftoverInProgressLinkWithoutTouchingTheFolderItPointsTo)
{
    creerUneBibliothequeAvantLa17();
    const QString ailleurs = racine.filePath(QStringLiteral("Photos de famille/souvenir.jpg"));
    ecrireLeFichier(ailleurs, "jpeg");
    // The link takes the very path of the in-progress folder. Clearing that path has to remove the
    // link itself, since a recursive deletion that followed it would take the family photo.
    ASSERT_TRUE(QFile::link(racine.filePath(QStringLiteral("Photos de famille")), enCours()));

    EXPECT_EQ(sauvegarderAvantLa17(magasin(), placeNonIndiquee), SauvegardeAvantLa17::faite());

    EXPECT_EQ(lireLeFichier(ailleurs), "jpeg");
    EXPECT_FALSE(existeIci(enCours()));
}

TEST_F(ALibraryFolder, leavesNoInProgressFolderWhenTheCopyFailsHalfway)
{
    creerUneBibliothequeAvantLa17();
    // A named pipe in the support folder cannot be copied: the store copy is already made by then.
    QDir().mkpath(chemin(QStringLiteral(".default_SUPPORT")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(chemin(QStringLiteral(".default_SUPPORT/tube"))).constData(), 0600), 0);

    const SauvegardeAvantLa17 resultat = sauvegarderAvantLa17(magasin(), placeNonIndiquee);

    // Just the case and the presence of a reason are checked; the wording for this failure is left
    // free.
    EXPECT_EQ(resultat.cas, SauvegardeAvantLa17::Cas::echec);
    EXPECT_FALSE(resultat.raison.isEmpty());
    attendreQuAucuneCopieNExiste();
}

TEST_F(ALibraryFolder, reportsAFailureRatherThanNothingToCopyWhenTheLibraryIsLockedPastTheTimeOut)
{
    MagasinDeTest autreProgramme(magasin());
    autreProgramme.creerLesTables(false);
    // An exclusive transaction keeps other connections from reading a store in rollback-journal
    // mode. It stays open during the call, so waiting cannot help.
    autreProgramme.executer("BEGIN EXCLUSIVE");

    // Code 5 is SQLITE_BUSY. A store that cannot be read must not be reported as inutile, which
    // would let the start go on as if there were nothing to keep.
    EXPECT_EQ(sauvegarderAvantLa17(magasin(), placeNonIndiquee),
        SauvegardeAvantLa17::echec(QStringLiteral("sauvegarde SQLite (5) : database is locked")));
    attendreQuAucuneCopieNExiste();
}

} // namespace
