// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, started as a second process over temporary XDG folders and a session bus
// of its own.
#include "App/DelegueDeLApp.h"
#include "App/FichiersAOuvrir.h"
#include "Service/RetoursDeConnexion.h"
#include "platform/Instance/InstanceUnique.h"
#include "support/CheminsDesTests.h"

#include <QDBusConnection>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {
using namespace Qt::StringLiterals;

struct Course {
    int statut = -1;
    QString sortie;
    QString erreurs;
};

// Set in a child of this program that stands for a running copy in a process of its own: the
// address of the bus it holds the name on.
constexpr const char* variableDeLaCopie = "PICTAVO_BUS_DE_LA_COPIE";

bool estLaCopie()
{
    return qEnvironmentVariableIsSet(variableDeLaCopie);
}

struct TheProgram : ::testing::Test {
    QTemporaryDir racine;
    QProcess bus;
    QString adresse;

    void SetUp() override
    {
        if (estLaCopie())
            return;
        bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        ASSERT_TRUE(bus.waitForStarted());
        ASSERT_TRUE(bus.waitForReadyRead(10000));
        adresse = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(adresse.isEmpty());
        QDir().mkpath(racine.filePath(u"photos"_s));
        (void)FichiersAOuvrir::shared().prendre();
    }
    void TearDown() override
    {
        bus.terminate();
        bus.waitForFinished();
        (void)FichiersAOuvrir::shared().prendre();
    }

    QString donnees() const { return racine.filePath(u"donnees"_s); }
    QString magasin() const { return donnees() + u"/Pictavo/default.store"_s; }
    QString preferences() const { return racine.filePath(u"config/Pictavo/preferences.json"_s); }
    QString temporaire() const { return racine.filePath(u"tmp"_s); }

    // Runs the program to its end, the test's own loop turning meanwhile (it may be the running
    // copy the launch speaks to).
    Course lancer(const QStringList& arguments, const QString& adresseDuBus, const QString& jeton = {},
        const QList<std::pair<QString, QString>>& variables = {})
    {
        return executer(QString::fromUtf8(CheminsDesTests::programme()), arguments, adresseDuBus, jeton, variables);
    }
    // The same with another program of the build.
    Course executer(const QString& chemin, const QStringList& arguments, const QString& adresseDuBus,
        const QString& jeton = {}, const QList<std::pair<QString, QString>>& variables = {})
    {
        QDir().mkpath(temporaire());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, donnees());
        env.insert(u"XDG_CONFIG_HOME"_s, racine.filePath(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, racine.filePath(u"cache"_s));
        env.insert(u"XDG_STATE_HOME"_s, racine.filePath(u"state"_s));
        env.insert(u"TMPDIR"_s, temporaire());
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, adresseDuBus);
        env.insert(u"XDG_ACTIVATION_TOKEN"_s, jeton);
        for (const auto& [nom, valeur] : variables)
            env.insert(nom, valeur);
        QProcess programme;
        programme.setProcessEnvironment(env);
        programme.setWorkingDirectory(racine.filePath(u"photos"_s));
        QSignalSpy fin(&programme, &QProcess::finished);
        programme.start(chemin, arguments);
        if (!fin.wait(60000)) {
            programme.kill();
            programme.waitForFinished();
        }
        return {programme.exitStatus() == QProcess::NormalExit ? programme.exitCode() : -1,
            QString::fromUtf8(programme.readAllStandardOutput()), QString::fromUtf8(programme.readAllStandardError())};
    }
    QString sansBus() const { return u"unix:path="_s + racine.filePath(u"pas-de-bus"_s); }
};

TEST_F(TheProgram, handsALaterLaunchsFilesAndLinksToTheRunningCopyAndLeavesUntouched)
{
    QDBusConnection connexion = QDBusConnection::connectToBus(adresse, u"premiere-copie"_s);
    {
        InstanceUnique premiere(connexion);
        ASSERT_EQ(premiere.demarrer({}), InstanceUnique::Role::premiere);
        DelegueDeLApp delegue;
        QObject::connect(
            &premiere, &InstanceUnique::argumentsRecus, &delegue, &DelegueDeLApp::recevoirDUnAutreLancement);
        QObject::connect(&premiere, &InstanceUnique::activationDemandee, &delegue, &DelegueDeLApp::activer);
        QSignalSpy adresses(&RetoursDeConnexion::centre(), &RetoursDeConnexion::adresseRecue);
        QSignalSpy activations(&delegue, &DelegueDeLApp::activationDemandee);

        const Course premier = lancer({u"a.jpg"_s, u"pictavo://retour?code=1"_s}, adresse, u"jeton-1"_s);
        const Course second = lancer({u"file://"_s + racine.filePath(u"photos/b.nef"_s)}, adresse);
        EXPECT_EQ(premier.statut, 0) << premier.erreurs.toStdString();
        EXPECT_EQ(second.statut, 0) << second.erreurs.toStdString();
        // The hand-overs are sorted off the main thread and arrive through its loop.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return FichiersAOuvrir::shared().urls().size() == 2 && adresses.count() == 1; }, 60000));

        EXPECT_EQ(FichiersAOuvrir::shared().urls(),
            (QList<QUrl>{QUrl::fromLocalFile(racine.filePath(u"photos/a.jpg"_s)),
                QUrl::fromLocalFile(racine.filePath(u"photos/b.nef"_s))}));
        ASSERT_EQ(adresses.count(), 1);
        EXPECT_EQ(adresses.at(0).at(0).toUrl(), QUrl(u"pictavo://retour?code=1"_s));
        ASSERT_EQ(activations.count(), 2);
        EXPECT_EQ(activations.at(0).at(0).toString(), u"jeton-1"_s);
        EXPECT_EQ(activations.at(1).at(0).toString(), QString());
        EXPECT_FALSE(QFile::exists(magasin()));
        EXPECT_FALSE(QFile::exists(preferences()));
        EXPECT_FALSE(QFile::exists(temporaire() + u"/pictavo-%1"_s.arg(::getuid())));
    }
    // Once the first copy has let go, a launch runs on its own.
    const Course apres = lancer({}, adresse);
    EXPECT_EQ(apres.statut, 0) << apres.erreurs.toStdString();
    EXPECT_TRUE(apres.sortie.contains(u"0 photo(s)"_s)) << apres.sortie.toStdString();
    EXPECT_TRUE(QFile::exists(magasin()));
    QDBusConnection::disconnectFromBus(u"premiere-copie"_s);
}

TEST_F(TheProgram, runsOnceTheRunningCopyWasKilled)
{
    if (estLaCopie()) {
        // In the child: the running copy, holding the name until it is killed.
        QDBusConnection connexion
            = QDBusConnection::connectToBus(qEnvironmentVariable(variableDeLaCopie), u"copie-en-cours"_s);
        InstanceUnique copie(connexion);
        ASSERT_EQ(copie.demarrer({}), InstanceUnique::Role::premiere);
        QTextStream(stdout) << "nom tenu" << Qt::endl;
        QEventLoop().exec();
    }
    QProcess copie;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variableDeLaCopie), adresse);
    copie.setProcessEnvironment(env);
    copie.start(
        QCoreApplication::applicationFilePath(), {u"--gtest_filter=TheProgram.runsOnceTheRunningCopyWasKilled"_s});
    QByteArray sortie;
    while (!sortie.contains("nom tenu") && copie.waitForReadyRead(30000))
        sortie += copie.readAllStandardOutput();
    ASSERT_TRUE(sortie.contains("nom tenu")) << sortie.toStdString();

    const Course pendant = lancer({u"a.jpg"_s}, adresse);
    EXPECT_EQ(pendant.statut, 0) << pendant.erreurs.toStdString();
    EXPECT_FALSE(QFile::exists(magasin())) << "handed over to the running copy";

    copie.kill();
    ASSERT_TRUE(copie.waitForFinished());
    const Course apres = lancer({}, adresse);
    EXPECT_EQ(apres.statut, 0) << apres.erreurs.toStdString();
    EXPECT_TRUE(apres.sortie.contains(u"0 photo(s)"_s)) << apres.sortie.toStdString();
    EXPECT_TRUE(QFile::exists(magasin()));
}

TEST_F(TheProgram, runsAloneWithoutASessionBus)
{
    const Course course = lancer({}, sansBus());
    EXPECT_EQ(course.statut, 0) << course.erreurs.toStdString();
    EXPECT_TRUE(course.sortie.contains(u"0 photo(s)"_s)) << course.sortie.toStdString();
    EXPECT_TRUE(QFile::exists(magasin()));
}

// The web engine, which the Apple sign-in window alone needs, is loaded when that window opens: the
// start loads none of its libraries (the dynamic loader lists each file it loads).
TEST_F(TheProgram, startsWithoutLoadingTheWebEngine)
{
    const Course course = lancer({}, sansBus(), {}, {{u"LD_DEBUG"_s, u"files"_s}});
    EXPECT_EQ(course.statut, 0) << course.erreurs.right(2000).toStdString();
    EXPECT_TRUE(course.erreurs.contains(u"libQt6Core.so"_s)) << "the loader listed no file";
    QStringList duMoteur;
    for (const QString& ligne : course.erreurs.split(u'\n'))
        if (ligne.contains(u"file="_s) && (ligne.contains(u"WebEngine"_s) || ligne.contains(u"libQt6Quick"_s)))
            duMoteur.append(ligne.trimmed());
    EXPECT_TRUE(duMoteur.isEmpty()) << duMoteur.join(u'\n').toStdString();
}

// A store that cannot be read: the program runs on an empty library in memory, says why, leaves
// the file byte for byte, and the send folder an earlier run left is gone.
TEST_F(TheProgram, runsOnAnEmptyLibraryWhenTheStoreCannotBeOpened)
{
    QDir().mkpath(donnees() + u"/Pictavo"_s);
    const QByteArray octets = QByteArray("SQLite format 3") + QByteArray(4081, '\x33');
    {
        QFile f(magasin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    const QString reste = temporaire() + u"/pictavo-%1/Pictavo-envoi/lot-1"_s.arg(::getuid());
    ASSERT_TRUE(QDir().mkpath(reste));
    QFile::setPermissions(
        temporaire() + u"/pictavo-%1"_s.arg(::getuid()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const Course course = lancer({}, sansBus());
    EXPECT_EQ(course.statut, 0) << course.erreurs.toStdString();
    EXPECT_TRUE(course.sortie.contains(u"0 photo(s)"_s)) << course.sortie.toStdString();
    EXPECT_FALSE(course.erreurs.trimmed().isEmpty());
    QFile f(magasin());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), octets);
    EXPECT_FALSE(QFile::exists(reste));
}

// A preferences file that is a link to an endless device: the program starts at once on the
// defaults, says so, and leaves the link as it was.
TEST_F(TheProgram, startsOnTheDefaultsWhenThePreferencesFileIsNoRegularFile)
{
    QDir().mkpath(QFileInfo(preferences()).absolutePath());
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, preferences()));
    const Course course = lancer({}, sansBus());
    EXPECT_EQ(course.statut, 0) << course.erreurs.toStdString();
    EXPECT_TRUE(course.sortie.contains(u"0 photo(s)"_s)) << course.sortie.toStdString();
    // The sentence names the file and the bound, in the language the system gives.
    EXPECT_TRUE(course.erreurs.contains(preferences()) && course.erreurs.contains(u"16 Mi"_s))
        << course.erreurs.toStdString();
    EXPECT_EQ(QFileInfo(preferences()).symLinkTarget(), u"/dev/zero"_s);
}

// What the test's folders hold, every file and folder below them (the launch's own temporary
// folder left out).
QStringList contenu(const QString& racine)
{
    QStringList chemins;
    QDirIterator it(racine, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = QDir(racine).relativeFilePath(it.next());
        if (chemin != u"tmp"_s && !chemin.startsWith(u"tmp/"_s))
            chemins.append(chemin);
    }
    chemins.sort();
    return chemins;
}

// Asking for the usage prints it and ends with status 0; an option not known is an error that
// shows the usage, status 2. Neither makes a library, settings or a folder.
TEST_F(TheProgram, printsItsUsageForHelpAndRefusesAnUnknownOptionTouchingNothing)
{
    struct Cas {
        QString programme;
        QStringList arguments;
        int statut;
        bool usageSurLaSortie;
    };
    const QString pictavo = QString::fromUtf8(CheminsDesTests::programme());
    const QString demo = QString::fromUtf8(CheminsDesTests::photosDeDemo());
    const Cas cas[] = {
        {pictavo, {u"--help"_s}, 0, true},
        {pictavo, {u"-h"_s}, 0, true},
        {pictavo, {u"a.jpg"_s, u"--help"_s}, 0, true},
        {pictavo, {u"--verbose"_s}, 2, false},
        {pictavo, {u"a.jpg"_s, u"-x"_s}, 2, false},
        {demo, {u"--help"_s}, 0, true},
        {demo, {u"-h"_s}, 0, true},
        {demo, {u"--taille=2"_s}, 2, false},
        {demo, {u"--taille"_s, u"sortie"_s}, 2, false},
    };
    const QStringList avant = contenu(racine.path());
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString(QFileInfo(c.programme).fileName() + u' ' + c.arguments.join(u' ')).toStdString());
        const Course course = executer(c.programme, c.arguments, sansBus());
        EXPECT_EQ(course.statut, c.statut) << course.erreurs.toStdString();
        const QString& usage = c.usageSurLaSortie ? course.sortie : course.erreurs;
        EXPECT_TRUE(usage.contains(u"Usage: "_s + QFileInfo(c.programme).fileName())) << usage.toStdString();
        if (!c.usageSurLaSortie) {
            EXPECT_TRUE(course.erreurs.contains(c.arguments.back().startsWith(u'-') ? c.arguments.back()
                                                                                     : c.arguments.front()))
                << course.erreurs.toStdString();
            EXPECT_TRUE(course.sortie.isEmpty()) << course.sortie.toStdString();
        }
        EXPECT_EQ(contenu(racine.path()).join(u' '), avant.join(u' '));
    }
}

} // namespace
