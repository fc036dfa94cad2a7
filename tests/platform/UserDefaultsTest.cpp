// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Defaults/UserDefaults.h"
#include "platform/Log/JournalSysteme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {
// Each test gets an empty temporary folder. The subfolder in chemin() does not exist at first: a
// test that plants a file there must make it, while the others leave that to UserDefaults.
struct SomeUserDefaults : ::testing::Test {
    QTemporaryDir dossier;
    QString chemin() const { return dossier.path() + QStringLiteral("/Pictavo/preferences.json"); }
};

// The lines of the system log written while it lives.
struct EcouteDuJournal {
    // Static because the listener below captures nothing and so can reach no instance. All
    // instances share the list, hence one listener at a time.
    static inline QStringList lignes;
    EcouteDuJournal()
    {
        // Emptied before listening starts, so lines from an earlier test are not counted.
        lignes.clear();
        JournalSysteme::ecouterEnTest([](int, const QString& ligne) { lignes.push_back(ligne); });
    }
    ~EcouteDuJournal() { JournalSysteme::ecouterEnTest(nullptr); }
    // A copy would stop the listening when destroyed, while the original still counts on it.
    EcouteDuJournal(const EcouteDuJournal&) = delete;
    EcouteDuJournal& operator=(const EcouteDuJournal&) = delete;
};
} // namespace

TEST_F(SomeUserDefaults, keepEachValueWithItsTypeAcrossARestart)
{
    // The 123 milliseconds would be lost if dates were stored to the second.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123LL, Qt::UTC);
    const QVariantMap dictionnaire{
        {QStringLiteral("rouge"), QStringLiteral("#ff0000")}, {QStringLiteral("n"), qint64(3)}};
    {
        // The inner block destroys this instance, so relu can get the values from the file alone.
        UserDefaults defaults(chemin());
        defaults.set(QStringLiteral("drapeau"), false);
        defaults.set(QStringLiteral("entier"), 20);
        // 2 to the power 60, far beyond a 32-bit int.
        defaults.set(QStringLiteral("grand"), qint64(1) << 60);
        // A whole number on purpose: JSON writes 2.0 and 2 alike, so the value comes back as a
        // double only if its type is stored beside it. The typeId() check below tells them apart.
        defaults.set(QStringLiteral("reel"), 2.0);
        defaults.set(QStringLiteral("texte"), QStringLiteral("é / \" 漢"));
        // The length is given because the first byte is NUL; and 0xff is not valid UTF-8, so these
        // bytes could not be stored as plain text.
        defaults.set(QStringLiteral("octets"), QByteArray("\x00\xff", 2));
        defaults.set(QStringLiteral("date"), date);
        // The empty text has to stay an element of its own: two come back, not one.
        defaults.set(QStringLiteral("liste"), QStringList{QStringLiteral("a"), QString()});
        defaults.set(QStringLiteral("dico"), dictionnaire);
        EXPECT_TRUE(defaults.derniereErreur().isEmpty());
    }
    UserDefaults relu(chemin());
    EXPECT_EQ(relu.boolean(QStringLiteral("drapeau")), false);
    EXPECT_EQ(relu.integer(QStringLiteral("entier")), 20);
    EXPECT_EQ(relu.integer(QStringLiteral("grand")), qint64(1) << 60);
    EXPECT_EQ(relu.object(QStringLiteral("reel")).typeId(), QMetaType::Double);
    EXPECT_EQ(relu.real(QStringLiteral("reel")), 2.0);
    EXPECT_EQ(relu.string(QStringLiteral("texte")), QStringLiteral("é / \" 漢"));
    EXPECT_EQ(relu.data(QStringLiteral("octets")), QByteArray("\x00\xff", 2));
    EXPECT_EQ(relu.date(QStringLiteral("date")), date);
    EXPECT_EQ(relu.stringList(QStringLiteral("liste")), (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(relu.dictionary(QStringLiteral("dico")), dictionnaire);
    // A value of another type reads as nothing.
    EXPECT_FALSE(relu.boolean(QStringLiteral("entier")).has_value());
    EXPECT_FALSE(relu.string(QStringLiteral("absente")).has_value());
}

TEST_F(SomeUserDefaults, announceChangesAndRemovals)
{
    UserDefaults defaults(chemin());
    QSignalSpy espion(&defaults, &UserDefaults::changed);
    defaults.set(QStringLiteral("a"), true);
    defaults.remove(QStringLiteral("a"));
    defaults.remove(QStringLiteral("a")); // nothing to remove: no announcement
    ASSERT_EQ(espion.size(), 2);
    EXPECT_EQ(espion[0][0].toString(), QStringLiteral("a"));
    // A second instance reads the file while the first still lives, so remove() must have written
    // by the time it returned.
    EXPECT_FALSE(UserDefaults(chemin()).contains(QStringLiteral("a")));
}

TEST_F(SomeUserDefaults, setAnUnreadableFileAsideInsteadOfWritingOverIt)
{
    QDir().mkpath(dossier.path() + QStringLiteral("/Pictavo"));
    QFile fichier(chemin());
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // The two closing braces are missing, so the file is not valid JSON.
    fichier.write("{\"langueInterface\": {\"string\": \"anglais\"");
    fichier.close();

    UserDefaults defaults(chemin());
    EXPECT_FALSE(defaults.contains(QStringLiteral("langueInterface")));
    // This write replaces the preferences file, so the broken content must have been moved aside
    // by then; it is compared byte for byte below.
    defaults.set(QStringLiteral("x"), 1);
    QFile cote(chemin() + QStringLiteral(".illisible"));
    ASSERT_TRUE(cote.open(QIODevice::ReadOnly));
    EXPECT_EQ(cote.readAll(), QByteArray("{\"langueInterface\": {\"string\": \"anglais\""));
}

// A value written by hand without its type ("serverAddress": "https://...") is one the program
// cannot read: it reads as absent, the log names its key (never its value), and it stays in the
// file as it was through every later write, until its own key is set or removed.
TEST_F(SomeUserDefaults, keepAValueItCannotReadInTheFileAsItWasAndNameItsKeyInTheLog)
{
    // Has to be there before the first UserDefaults is built, as the line is expected from the
    // reading of the file.
    const EcouteDuJournal ecoute;
    QStringList& journal = EcouteDuJournal::lignes;
    struct Cas {
        const char* nom;
        const char* valeur; // as the file holds it, JSON
    };
    // Apart from null, each value holds "secret" or "8443", the two texts searched for in the log
    // below: finding one would mean a value had leaked.
    const Cas cas[] = {
        {"a text without its type", R"("https://secret.example.org:8443")"},
        {"a type this version does not know", R"({"chaine": "secret"})"},
        {"a known type around a value of another kind", R"({"string": ["secret"]})"},
        {"two types at once", R"({"string": "secret", "int": 3})"},
        {"a number", "8443"},
        {"null", "null"},
    };
    // Reads the disk afresh at each call, past any instance's memory. A file that cannot be opened
    // gives an empty object.
    const auto lireLeFichier = [this] {
        QFile fichier(chemin());
        return fichier.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(fichier.readAll()).object() : QJsonObject();
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        journal.clear();
        QDir().mkpath(dossier.path() + QStringLiteral("/Pictavo"));
        {
            // Closed at the end of this block, so the content is on disk before UserDefaults reads
            // it. The case "a number" gives {"serverAddress": 8443, "asciiOnly": {"bool": true}}.
            QFile fichier(chemin());
            ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fichier.write(QByteArray(R"({"serverAddress": )") + c.valeur + R"(, "asciiOnly": {"bool": true}})");
        }
        // QJsonDocument takes an object or an array at the top, not a bare value, so 8443 is
        // parsed as [8443] and its first element taken.
        const QJsonValue telle = QJsonDocument::fromJson(QByteArray("[") + c.valeur + "]").array().at(0);
        {
            UserDefaults defaults(chemin());
            EXPECT_FALSE(defaults.contains(QStringLiteral("serverAddress")));
            EXPECT_FALSE(defaults.string(QStringLiteral("serverAddress")).has_value());
            EXPECT_EQ(defaults.boolean(QStringLiteral("asciiOnly")), true);
            // One line in all, although the key has been asked for twice: asking for an unreadable
            // value logs nothing more.
            ASSERT_EQ(journal.size(), 1);
            EXPECT_TRUE(journal[0].contains(QStringLiteral(": serverAddress"))) << journal[0].toStdString();
            EXPECT_FALSE(journal[0].contains(QStringLiteral("secret"))) << journal[0].toStdString();
            EXPECT_FALSE(journal[0].contains(QStringLiteral("8443"))) << journal[0].toStdString();
            // Writes of other keys, now and when the program ends, keep it.
            defaults.set(QStringLiteral("tri"), QStringLiteral("nom"));
            // Still possibly unwritten when the block ends. The file is read right after, so the
            // destructor has to finish this write, and "date" must win over "nom".
            defaults.setSansAttendre(QStringLiteral("tri"), QStringLiteral("date"));
        }
        QJsonObject ecrit = lireLeFichier();
        EXPECT_EQ(ecrit.value(QStringLiteral("serverAddress")), telle);
        EXPECT_EQ(ecrit.value(QStringLiteral("tri")), QJsonObject({{QStringLiteral("string"), QStringLiteral("date")}}));
        // Read again, it is named again and still kept.
        UserDefaults relu(chemin());
        // One line for each of the two instances; the writes in between added none.
        EXPECT_EQ(journal.size(), 2);
        // Removing another key writes the file again, one more chance to lose the value that could
        // not be read.
        relu.remove(QStringLiteral("tri"));
        EXPECT_EQ(lireLeFichier().value(QStringLiteral("serverAddress")), telle);
    }

    // Setting the key writes the value in its typed form; removing it removes it.
    UserDefaults defaults(chemin());
    QSignalSpy espion(&defaults, &UserDefaults::changed);
    // The file still holds the last case, null. The key counts as absent for contains(), yet
    // removing it is a real change: it is announced once and leaves the file.
    defaults.remove(QStringLiteral("serverAddress"));
    EXPECT_EQ(espion.size(), 1);
    EXPECT_FALSE(lireLeFichier().contains(QStringLiteral("serverAddress")));
    QFile fichier(chemin());
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(R"({"serverAddress": "https://127.0.0.1:8443"})");
    fichier.close();
    UserDefaults corrige(chemin());
    // The raw text in the file gives way to the typed form, {"string": ...}; an unreadable value
    // is kept only until its own key is set.
    corrige.set(QStringLiteral("serverAddress"), QStringLiteral("https://127.0.0.1:9443"));
    EXPECT_EQ(lireLeFichier().value(QStringLiteral("serverAddress")),
        QJsonObject({{QStringLiteral("string"), QStringLiteral("https://127.0.0.1:9443")}}));
}

// A long or strange key from the file is named cut short, without its control characters, and
// a long list of them is counted.
TEST_F(SomeUserDefaults, nameTheKeysItCannotReadBrieflyAndPlainlyInTheLog)
{
    const EcouteDuJournal ecoute;
    QStringList& journal = EcouteDuJournal::lignes;
    QJsonObject objet;
    // Written raw, the line break in this key would start what looks like a second log line; it is
    // expected as "?".
    objet.insert(QStringLiteral("a\nfausse ligne"), 1);
    objet.insert(QString(500, u'k'), 1);
    // Gives z00 to z19, padded to two digits. With the two keys above that makes 22 unreadable
    // ones: ten are named and the line ends by counting the other 12.
    for (int i = 0; i < 20; ++i)
        objet.insert(QStringLiteral("z%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    QDir().mkpath(dossier.path() + QStringLiteral("/Pictavo"));
    QFile fichier(chemin());
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(QJsonDocument(objet).toJson());
    fichier.close();
    const UserDefaults defaults(chemin());
    ASSERT_EQ(journal.size(), 1);
    const QString& ligne = journal[0];
    EXPECT_FALSE(ligne.contains(u'\n'));
    EXPECT_TRUE(ligne.contains(QStringLiteral("a?fausse ligne"))) << ligne.toStdString();
    EXPECT_TRUE(ligne.contains(QString(80, u'k') + QStringLiteral("…"))) << ligne.toStdString();
    // With the check above, this fixes the cut at exactly 80 characters before the ellipsis.
    EXPECT_FALSE(ligne.contains(QString(81, u'k')));
    EXPECT_TRUE(ligne.endsWith(QStringLiteral(" et 12 autres"))) << ligne.toStdString();
}

TEST_F(SomeUserDefaults, canStandInForTheApplicationsOwn)
{
    UserDefaults defaults(chemin());
    UserDefaults::setStandard(&defaults);
    EXPECT_EQ(&UserDefaults::standard(), &defaults);
    // setStandard() was given the address of a local, so it must be withdrawn before defaults is
    // destroyed. From then on standard() gives another instance, on a path with the usual ending.
    UserDefaults::setStandard(nullptr);
    EXPECT_NE(&UserDefaults::standard(), &defaults);
    EXPECT_TRUE(UserDefaults::standard().chemin().endsWith(QStringLiteral("/Pictavo/preferences.json")));
}

TEST_F(SomeUserDefaults, keepTheTextsOfAListThatHoldsAnElementOfAnotherType)
{
    QDir().mkpath(dossier.path() + QStringLiteral("/Pictavo"));
    QFile fichier(chemin());
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // The 3 is skipped and its neighbours stay in order; one foreign element does not make the
    // whole list unreadable.
    fichier.write(R"({"etiquettesPerso": {"strings": ["Clients", 3, "Presse"]}})");
    fichier.close();
    EXPECT_EQ(UserDefaults(chemin()).stringList(QStringLiteral("etiquettesPerso")),
        (QStringList{QStringLiteral("Clients"), QStringLiteral("Presse")}));
}

// What stands where the preferences file goes and is no file to read: the values start from the
// defaults, a change stays in memory, and the thing itself is left as it was.
TEST_F(SomeUserDefaults, readNothingButARegularFileOfASaneSizeAndNeverWriteOverAnotherThing)
{
    // poser puts the thing at the given path before the instance is built; intact tells afterwards
    // whether it is still what was put there.
    struct Cas {
        const char* nom;
        std::function<void(const QString&)> poser;
        std::function<bool(const QString&)> intact;
    };
    // The text alone is as long as the bound, so the JSON around it, 23 bytes, takes the file past
    // it.
    const QByteArray gros
        = "{\"cle\": {\"string\": \"" + QByteArray(UserDefaults::tailleMaximaleDuFichier, 'x') + "\"}}";
    const auto tailleDe = [](const QString& c) { return QFileInfo(c).size(); };
    const Cas cas[] = {
        {"a link to /dev/zero", [](const QString& c) { QFile::link(QStringLiteral("/dev/zero"), c); },
            [](const QString& c) { return QFileInfo(c).symLinkTarget() == u"/dev/zero"; }},
        {"a FIFO", [](const QString& c) { ::mkfifo(QFile::encodeName(c).constData(), 0600); },
            [](const QString& c) {
                struct stat etat {};
                // lstat looks at the entry itself without opening it; opening a FIFO to read would
                // wait for a writer.
                return ::lstat(QFile::encodeName(c).constData(), &etat) == 0 && S_ISFIFO(etat.st_mode);
            }},
        {"a folder", [](const QString& c) { QDir().mkpath(c); }, [](const QString& c) { return QFileInfo(c).isDir(); }},
        {"a file above the bound",
            [&gros](const QString& c) {
                QFile f(c);
                f.open(QIODevice::WriteOnly);
                f.write(gros);
            },
            [&](const QString& c) { return tailleDe(c) == gros.size(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The whole folder goes, since the previous case may have left a directory under the
        // file's name, which a plain file removal would not take away.
        QDir(dossier.path() + QStringLiteral("/Pictavo")).removeRecursively();
        QDir().mkpath(dossier.path() + QStringLiteral("/Pictavo"));
        c.poser(chemin());
        UserDefaults defaults(chemin());
        EXPECT_TRUE(defaults.fichierRefuse());
        EXPECT_FALSE(defaults.contains(QStringLiteral("cle")));
        // The instance goes on working from memory: the value reads back on the next line, while
        // the checks after it show that nothing was written over the thing or moved aside as
        // ".illisible".
        defaults.set(QStringLiteral("drapeau"), true);
        EXPECT_EQ(defaults.boolean(QStringLiteral("drapeau")), true);
        EXPECT_TRUE(c.intact(chemin()));
        EXPECT_FALSE(QFile::exists(chemin() + QStringLiteral(".illisible")));
    }
    // At the bound, a file is read.
    QDir(dossier.path() + QStringLiteral("/Pictavo")).removeRecursively();
    QDir().mkpath(dossier.path() + QStringLiteral("/Pictavo"));
    {
        QFile f(chemin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The JSON around the text takes 20 bytes before and 3 after, so with 24 fewer letters the
        // file is one byte under the bound.
        f.write("{\"cle\": {\"string\": \"" + QByteArray(UserDefaults::tailleMaximaleDuFichier - 24, 'x') + "\"}}");
        ASSERT_LE(f.size(), UserDefaults::tailleMaximaleDuFichier);
    }
    UserDefaults defaults(chemin());
    EXPECT_FALSE(defaults.fichierRefuse());
    EXPECT_TRUE(defaults.contains(QStringLiteral("cle")));
}

// A change stored without waiting for its write reads at once, and the file ends with every change
// made, through writes of either kind mixed, whatever ends the instance.
TEST_F(SomeUserDefaults, writeEveryChangeMadeWithoutWaitingInTheOrderMade)
{
    struct Cas {
        // Takes the pointer itself by reference, so that a case can destroy the instance; the code
        // after it must then expect null.
        const char* nom;
        std::function<void(std::unique_ptr<UserDefaults>&)> finir;
    };
    const Cas cas[] = {
        {"destroyed at once", [](std::unique_ptr<UserDefaults>& d) { d.reset(); }},
        {"waited for", [](std::unique_ptr<UserDefaults>& d) { d->attendreLesEcritures(); }},
        {"at the application's end",
            [](std::unique_ptr<UserDefaults>&) {
                // The timer fires once exec() is running, where exit() takes effect. The instance
                // outlives the loop, so the end of the application, not the destructor, must have
                // completed the file.
                QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
                QCoreApplication::exec();
            }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Otherwise the values written by the previous case could make this one pass.
        QFile::remove(chemin());
        auto defaults = std::make_unique<UserDefaults>(chemin());
        QSignalSpy espion(defaults.get(), &UserDefaults::changed);
        defaults->setSansAttendre(QStringLiteral("tri"), QStringLiteral("nom"));
        EXPECT_EQ(defaults->string(QStringLiteral("tri")), QStringLiteral("nom"));
        // The change is announced during the call itself; no loop has turned since.
        ASSERT_EQ(espion.size(), 1);
        EXPECT_EQ(espion[0][0].toString(), QStringLiteral("tri"));
        // Alternates the two kinds of write. A delayed write carrying older values must not land
        // after a later immediate one; both keys have to end at 49.
        for (int i = 0; i < 50; ++i) {
            defaults->setSansAttendre(QStringLiteral("sansAttendre"), i);
            defaults->set(QStringLiteral("aussitot"), i);
        }
        // Made just before the end, so it is the change most likely to be still waiting when finir
        // runs.
        defaults->setSansAttendre(QStringLiteral("tri"), QStringLiteral("date"));
        c.finir(defaults);
        const UserDefaults relu(chemin());
        EXPECT_EQ(relu.integer(QStringLiteral("sansAttendre")), 49);
        EXPECT_EQ(relu.integer(QStringLiteral("aussitot")), 49);
        EXPECT_EQ(relu.string(QStringLiteral("tri")), QStringLiteral("date"));
        // Null after the first case, which destroyed the instance.
        if (defaults) {
            EXPECT_TRUE(defaults->derniereErreur().isEmpty());
        }
    }
}

// After the uninstall's removal, no write under way or queued brings the file back.
TEST_F(SomeUserDefaults, writeNothingOnceEmptiedAndClosed)
{
    UserDefaults defaults(chemin());
    defaults.set(QStringLiteral("a"), 1);
    ASSERT_TRUE(QFile::exists(chemin()));
    // Leaves writes waiting or under way, which is the state the removal has to cope with.
    for (int i = 0; i < 20; ++i)
        defaults.setSansAttendre(QStringLiteral("tri"), i);
    defaults.effacerEtFermer();
    // After the closing, a change is still taken in memory, where 99 is read below, but does not
    // reach the disk.
    defaults.setSansAttendre(QStringLiteral("tri"), 99);
    // Waits before looking for the file; without it, a late write could bring the file back after
    // the check had passed.
    defaults.attendreLesEcritures();
    EXPECT_FALSE(QFile::exists(chemin()));
    EXPECT_EQ(defaults.integer(QStringLiteral("tri")), 99);
}
