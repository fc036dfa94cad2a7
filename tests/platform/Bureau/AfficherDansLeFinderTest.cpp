// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bureau/AfficherDansLeFinder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// A file manager of the test's own: answers ShowItems and notes what it was given.
class FauxGestionnaire final : public QDBusVirtualObject {
public:
    explicit FauxGestionnaire(bool enErreur) : enErreur(enErreur) {}
    QString introspect(const QString&) const override { return {}; }
    // Notes the call before answering, so a refused call is recorded too; a further call
    // overwrites the notes. Returning true tells Qt the message was handled, and the reply is sent
    // here by hand.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connexion) override
    {
        membre = message.member();
        interface = message.interface();
        arguments = message.arguments();
        connexion.send(enErreur ? message.createErrorReply(QDBusError::Failed, u"non"_s) : message.createReply());
        return true;
    }
    bool enErreur;
    QString membre;
    QString interface;
    QVariantList arguments;
};

// A private session bus (dbus-daemon of its own), a client connection and, when asked, the
// file manager's connection holding the well-known name.
struct AFileManagerReveal : ::testing::Test {
    void SetUp() override
    {
        // Kept in the foreground, the daemon stays the process that QProcess can kill. Its address
        // is printed on descriptor 1, the standard output read below.
        daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(daemon.waitForReadyRead(60000));
        adresse = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(adresse.isEmpty());
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(adresse, u"client"_s));
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override
    {
        // The handle goes before the name is disconnected, as Qt keeps a connection open while a
        // QDBusConnection still refers to it. Freeing the name lets the next test connect to its
        // own bus under it.
        client.reset();
        QDBusConnection::disconnectFromBus(u"client"_s);
        // Null in the tests that publish no file manager.
        if (pair) {
            pair.reset();
            QDBusConnection::disconnectFromBus(u"gestionnaire"_s);
        }
        daemon.kill();
        // Reaps the process before the QProcess member is destroyed.
        daemon.waitForFinished();
    }

    void publier(FauxGestionnaire& gestionnaire)
    {
        // A second connection makes the manager a separate peer on the bus, as a real one would
        // be.
        pair = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(adresse, u"gestionnaire"_s));
        // The object is registered before the service name, so whoever sees the name already finds
        // the object behind it.
        ASSERT_TRUE(pair->registerVirtualObject(QString::fromLatin1(GestionnaireDeFichiers::chemin), &gestionnaire));
        ASSERT_TRUE(pair->registerService(QString::fromLatin1(GestionnaireDeFichiers::service)));
    }

    // Reveals the paths and waits for the outcome; the folders opened instead are noted.
    std::optional<bool> afficher(const QStringList& chemins)
    {
        // Stays empty if no outcome comes in time, which equals neither true nor false and so
        // fails the tests' comparisons.
        std::optional<bool> issue;
        GestionnaireDeFichiers::afficher(
            chemins, *client,
            [this](const QUrl& dossier) {
                // Stands in for opening the folder: the address is only noted, and true reports
                // success.
                ouverts.append(dossier);
                return true;
            },
            [&issue](bool parLeGestionnaire) { issue = parLeGestionnaire; });
        // Runs the event loop meanwhile, which the asynchronous reply needs to be delivered.
        [[maybe_unused]] const bool fini = QTest::qWaitFor([&issue] { return issue.has_value(); }, 60000);
        return issue;
    }

    QProcess daemon;
    QString adresse;
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<QDBusConnection> pair;
    QList<QUrl> ouverts;
};

} // namespace

TEST_F(AFileManagerReveal, asksTheFileManagerToSelectTheFilesByTheirUrls)
{
    FauxGestionnaire gestionnaire(false);
    publier(gestionnaire);
    // The accent and the space are there for the encoding: é becomes %C3%A9 in UTF-8 and the space
    // %20, as the expected addresses show.
    EXPECT_EQ(std::optional<bool>(true), afficher({u"/photos/été 2024/IMG_0001.CR2"_s, u"/photos/b.jpg"_s}));
    EXPECT_EQ(u"ShowItems"_s, gestionnaire.membre);
    EXPECT_EQ(u"org.freedesktop.FileManager1"_s, gestionnaire.interface);
    // Fatal, because the arguments are then read by index.
    ASSERT_EQ(2, gestionnaire.arguments.size());
    EXPECT_EQ(QStringList({u"file:///photos/%C3%A9t%C3%A9%202024/IMG_0001.CR2"_s, u"file:///photos/b.jpg"_s}),
        gestionnaire.arguments.at(0).toStringList());
    EXPECT_EQ(QString(), gestionnaire.arguments.at(1).toString());
    EXPECT_TRUE(ouverts.isEmpty());
}

TEST_F(AFileManagerReveal, opensTheFoldersWhenNoFileManagerIsOnTheBus)
{
    EXPECT_EQ(std::optional<bool>(false), afficher({u"/photos/a/1.jpg"_s, u"/photos/a/2.jpg"_s, u"/photos/b/3.jpg"_s}));
    // Three files in two folders give two openings, in the order of the paths: a shared folder is
    // opened once.
    EXPECT_EQ(QList<QUrl>({QUrl(u"file:///photos/a"_s), QUrl(u"file:///photos/b"_s)}), ouverts);
}

TEST_F(AFileManagerReveal, opensTheFolderWhenTheFileManagerRefuses)
{
    FauxGestionnaire gestionnaire(true);
    publier(gestionnaire);
    EXPECT_EQ(std::optional<bool>(false), afficher({u"/photos/a/1.jpg"_s}));
    // Shows that the manager was asked first, and that the folder was opened because of its error
    // reply.
    EXPECT_EQ(u"ShowItems"_s, gestionnaire.membre);
    EXPECT_EQ(QList<QUrl>({QUrl(u"file:///photos/a"_s)}), ouverts);
}

// Needs no bus, hence no fixture. Of four paths, the empty one and the repeated one drop out,
// leaving two.
TEST(FileManagerAddresses, leaveOutEmptyAndRepeatedPathsAndMakeRelativeOnesAbsolute)
{
    const QStringList adresses = GestionnaireDeFichiers::adresses({u""_s, u"/a/x.jpg"_s, u"/a/x.jpg"_s, u"y.jpg"_s});
    ASSERT_EQ(2, adresses.size());
    EXPECT_EQ(u"file:///a/x.jpg"_s, adresses.at(0));
    // The expected address is built from the current directory, so the test passes wherever it is
    // run from.
    EXPECT_EQ(
        QUrl::fromLocalFile(QDir::current().absoluteFilePath(u"y.jpg"_s)).toString(QUrl::FullyEncoded), adresses.at(1));
    EXPECT_TRUE(GestionnaireDeFichiers::dossiers({u""_s}).isEmpty());
}
