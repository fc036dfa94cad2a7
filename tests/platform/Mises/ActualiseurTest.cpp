// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mises/Actualiseur.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Mises/SignatureEd25519.h"
#include "platform/Network/SessionURL.h"
#include "support/CheminsDesTests.h"
#include "support/CleDeSignatureDeTest.h"
#include "support/HorlogeFactice.h"
#include "support/ServeurHTTPSDeTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Genre = ErreurDeMiseAJour::Genre;

namespace {

bool attendre(const std::function<bool()>& condition, int limiteMs = 60000)
{
    for (int ecoule = 0; !condition() && ecoule < limiteMs; ecoule += 10)
        QTest::qWait(10);
    return condition();
}

std::string enBase64(const QByteArray& octets)
{
    return octets.toBase64().toStdString();
}

// What the publisher signs for `contenu` published as `build`.
QByteArray messageSigne(qint64 build, const QByteArray& contenu)
{
    return SignatureEd25519::messageDeLaConstruction(
        build, contenu.size(), QCryptographicHash::hash(contenu, QCryptographicHash::Sha256));
}

// One item of the feed, as the publisher writes it.
std::string item(
    qint64 build, const std::string& version, const std::string& adresse, qint64 longueur, const std::string& signature)
{
    return "<item><title>Pictavo " + version + "</title><pv:version>" + std::to_string(build)
        + "</pv:version><pv:versionAffichee>" + version + "</pv:versionAffichee><enclosure url=\"" + adresse
        + "\" length=\"" + std::to_string(longueur) + "\" type=\"application/octet-stream\" pv:signature=\"" + signature
        + "\"/></item>";
}

std::string flux(const std::string& items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\" "
           "xmlns:pv=\"https://pictavo.app/xml/mises-a-jour\"><channel><title>Pictavo</title>"
        + items + "</channel></rss>";
}

// What a check or a download ended with.
struct Issue {
    enum class Sorte { aucune, trouvee, echec, verifie, echecDuTelechargement } sorte = Sorte::aucune;
    std::optional<ElementDeMiseAJour> element;
    std::optional<ErreurDeMiseAJour> erreur;
    QString fichier;
};

class AnActualiseur : public ::testing::Test {
protected:
    void SetUp() override
    {
        SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
        ASSERT_TRUE(dossier.isValid());
    }
    void TearDown() override { SessionURL::faireConfianceEnTest({}); }

    Actualiseur::Configuration configuration()
    {
        Actualiseur::Configuration c;
        c.flux = serveur.adresse(QStringLiteral("flux.xml"));
        c.clePublique = cle.publique();
        c.buildActuel = 10;
        c.defaults = &defaults;
        c.horloge = &horloge;
        c.dossierDeTravail = dossier.filePath(QStringLiteral("travail"));
        c.appImage = dossier.filePath(QStringLiteral("pas-d-appimage"));
        return c;
    }

    std::string adresse(const char* chemin) const
    {
        return serveur.adresse(QString::fromLatin1(chemin)).toString().toStdString();
    }

    // Serves `contenu` at "/Pictavo-2.4.AppImage" and returns the item that announces it.
    std::string itemSigne(qint64 build, const QByteArray& contenu, qint64 longueur = -1)
    {
        serveur.repondre("GET", "/Pictavo-2.4.AppImage", {200, contenu.toStdString()});
        return item(build, "2.4", adresse("Pictavo-2.4.AppImage"), longueur < 0 ? contenu.size() : longueur,
            enBase64(cle.signer(messageSigne(build, contenu))));
    }

    static Issue verifier(Actualiseur& actualiseur)
    {
        Issue issue;
        bool fini = false;
        QObject contexte;
        QObject::connect(
            &actualiseur, &Actualiseur::miseAJourTrouvee, &contexte, [&](const ElementDeMiseAJour& e, bool) {
                issue = {Issue::Sorte::trouvee, e, {}, {}};
                fini = true;
            });
        QObject::connect(&actualiseur, &Actualiseur::aucuneMiseAJour, &contexte, [&] { fini = true; });
        QObject::connect(
            &actualiseur, &Actualiseur::verificationEchouee, &contexte, [&](const ErreurDeMiseAJour& e, bool) {
                issue = {Issue::Sorte::echec, {}, e, {}};
                fini = true;
            });
        actualiseur.verifier(true);
        EXPECT_TRUE(attendre([&] { return fini; }));
        return issue;
    }

    static Issue telecharger(Actualiseur& actualiseur, const ElementDeMiseAJour& element)
    {
        Issue issue;
        bool fini = false;
        QObject contexte;
        QObject::connect(&actualiseur, &Actualiseur::telechargementVerifie, &contexte,
            [&](const ElementDeMiseAJour& e, const QString& fichier) {
                issue = {Issue::Sorte::verifie, e, {}, fichier};
                fini = true;
            });
        QObject::connect(&actualiseur, &Actualiseur::telechargementEchoue, &contexte, [&](const ErreurDeMiseAJour& e) {
            issue = {Issue::Sorte::echecDuTelechargement, {}, e, {}};
            fini = true;
        });
        actualiseur.telecharger(element);
        EXPECT_TRUE(attendre([&] { return fini; }));
        return issue;
    }

    ServeurHTTPSDeTest serveur;
    CleDeSignatureDeTest cle;
    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(QStringLiteral("preferences.json"))};
    HorlogeFactice horloge;
};

// Feeds without an item to offer, from the address of a file and a signature of the right size.
const std::vector<std::pair<const char*, std::function<std::string(const std::string&, const std::string&)>>>
    fluxSansMiseAJour = {
        {"older and same builds",
            [](const std::string& a, const std::string& s) {
                return flux(item(9, "2.2", a, 10, s) + item(10, "2.3", a, 10, s));
            }},
        {"an http enclosure",
            [](const std::string&, const std::string& s) {
                return flux(item(42, "2.4", "http://127.0.0.1:1/Pictavo.AppImage", 10, s));
            }},
        {"a signature of the wrong size",
            [](const std::string& a, const std::string&) {
                return flux(item(42, "2.4", a, 10, enBase64(QByteArray(63, 'x'))));
            }},
        {"a zero length", [](const std::string& a, const std::string& s) { return flux(item(42, "2.4", a, 0, s)); }},
        {"a negative build",
            [](const std::string& a, const std::string& s) { return flux(item(-42, "2.4", a, 10, s)); }},
        {"no item", [](const std::string&, const std::string&) { return flux(""); }},
};

TEST_F(AnActualiseur, offersTheHighestSignedBuildAboveItsOwn)
{
    const std::string s = enBase64(cle.signer("x"));
    serveur.repondre("GET", "/flux.xml",
        {200,
            flux(item(43, "2.5", adresse("b"), 20, s) + item(44, "2.6", adresse("c"), 30, s)
                + item(42, "2.4", adresse("a"), 10, s) + item(45, "2.7", "http://127.0.0.1/d", 40, s))});
    Actualiseur actualiseur(configuration());
    const Issue issue = verifier(actualiseur);
    ASSERT_EQ(issue.sorte, Issue::Sorte::trouvee);
    EXPECT_EQ(issue.element->build, 44);
    EXPECT_EQ(issue.element->versionAffichee, u"2.6");
    EXPECT_EQ(issue.element->longueur, 30);
    EXPECT_EQ(issue.element->signature, cle.signer("x"));
    EXPECT_TRUE(actualiseur.derniereVerification().has_value());
}

TEST_F(AnActualiseur, offersNothingFromAFeedWithoutAQualifyingItem)
{
    for (const auto& [nom, fabrique] : fluxSansMiseAJour) {
        SCOPED_TRACE(nom);
        serveur.repondre("GET", "/flux.xml", {200, fabrique(adresse("a"), enBase64(cle.signer("x")))});
        Actualiseur actualiseur(configuration());
        const Issue issue = verifier(actualiseur);
        EXPECT_EQ(issue.sorte, Issue::Sorte::aucune);
    }
}

TEST_F(AnActualiseur, reportsAFeedItCannotReadAndKeepsItsLastCheck)
{
    const QDateTime avant = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    defaults.set(Actualiseur::cleDerniereVerification, avant);
    for (const char* corps : {"<rss><channel><item>", "<feed/>", "{}"}) {
        SCOPED_TRACE(corps);
        serveur.repondreUneFois("GET", "/flux.xml", {200, corps});
        Actualiseur actualiseur(configuration());
        const Issue issue = verifier(actualiseur);
        ASSERT_EQ(issue.sorte, Issue::Sorte::echec);
        EXPECT_EQ(issue.erreur->genre, Genre::fluxIllisible);
        EXPECT_EQ(actualiseur.derniereVerification(), avant);
    }
    serveur.repondreUneFois("GET", "/flux.xml", {503, "indisponible"});
    Actualiseur actualiseur(configuration());
    const Issue issue = verifier(actualiseur);
    ASSERT_EQ(issue.sorte, Issue::Sorte::echec);
    EXPECT_EQ(issue.erreur->genre, Genre::connexion);
    EXPECT_EQ(issue.erreur->detail, u"503");
}

// A check that fails before any reply says so in the program's own sentence; the library's text
// is only the details.
TEST_F(AnActualiseur, saysATransferFailureInItsOwnSentence)
{
    ServeurHTTPSDeTest autreAdresse("127.0.0.2"); // its certificate names 127.0.0.1 only
    autreAdresse.repondre("GET", "/flux.xml", {200, flux("")});
    serveur.repondreUneFois(
        "GET", "/flux.xml", {200, flux("") + std::string(4000, ' '), ServeurHTTPSDeTest::Maniere::coupee});
    struct Cas {
        const char* nom;
        QUrl adresse;
        QString phrase;
        QString dansLesDetails;
    };
    const Cas cas[] = {
        {"a certificate made out to another name", autreAdresse.adresse(QStringLiteral("flux.xml")),
            QStringLiteral("La connexion sécurisée au serveur des mises à jour a échoué."),
            QStringLiteral("127.0.0.2")},
        {"a reply cut short", serveur.adresse(QStringLiteral("flux.xml")),
            QStringLiteral("La connexion au serveur des mises à jour a été perdue."), {}},
        {"nobody listening", QUrl(QStringLiteral("https://127.0.0.1:1/flux.xml")),
            QStringLiteral("Le serveur des mises à jour est injoignable."), {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto configurationDuCas = configuration();
        configurationDuCas.flux = c.adresse;
        Actualiseur actualiseur(configurationDuCas);
        const Issue issue = verifier(actualiseur);
        ASSERT_EQ(issue.sorte, Issue::Sorte::echec);
        EXPECT_EQ(issue.erreur->genre, Genre::connexion);
        EXPECT_EQ(issue.erreur->format, c.phrase);
        EXPECT_TRUE(issue.erreur->detail.isEmpty());
        EXPECT_FALSE(issue.erreur->details.isEmpty());
        EXPECT_TRUE(issue.erreur->details.contains(c.dansLesDetails)) << issue.erreur->details.toStdString();
    }
}

TEST_F(AnActualiseur, neverFetchesAFeedThatIsNotHttps)
{
    auto c = configuration();
    c.flux.setScheme(QStringLiteral("http"));
    Actualiseur actualiseur(c);
    const Issue issue = verifier(actualiseur);
    ASSERT_EQ(issue.sorte, Issue::Sorte::echec);
    EXPECT_EQ(issue.erreur->genre, Genre::adresseNonSure);
    QTest::qWait(50);
    EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(AnActualiseur, keepsADownloadOnlyWhenItsSignatureCoversItsBuildLengthAndBytes)
{
    const QByteArray contenu = QByteArray("#!/bin/sh\necho nouvelle\n").repeated(2000);
    const QByteArray ancien = QByteArray("#!/bin/sh\necho ancienne\n").repeated(1500);
    const CleDeSignatureDeTest autreCle;
    struct Cas {
        const char* nom;
        QByteArray servi;  // what the server sends
        qint64 annonce;    // the length in the feed
        QByteArray signe;  // the message the signature covers
        bool parLAutreCle; // signed by a key that is not the build's
        std::optional<Genre> erreur;
    };
    const Cas cas[] = {
        {"signed for this build, whole", contenu, contenu.size(), messageSigne(42, contenu), false, std::nullopt},
        // Build 11, properly signed once, announced again as build 42 by whoever holds the feed.
        {"an older signed build replayed under a higher number", ancien, ancien.size(), messageSigne(11, ancien), false,
            Genre::signature},
        {"the file's bytes alone, as signed before", contenu, contenu.size(), contenu, false, Genre::signature},
        {"signed by another key", contenu, contenu.size(), messageSigne(42, contenu), true, Genre::signature},
        {"other bytes of the announced length", QByteArray(contenu).replace("nouvelle", "piegee!!"), contenu.size(),
            messageSigne(42, contenu), false, Genre::signature},
        {"truncated", contenu.left(100), contenu.size(), messageSigne(42, contenu), false, Genre::longueur},
        {"truncated, and the feed announces the short length", contenu.left(100), 100, messageSigne(42, contenu), false,
            Genre::signature},
        {"longer than announced", contenu + "!", contenu.size(), messageSigne(42, contenu), false, Genre::longueur},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        serveur.repondre("GET", "/Pictavo-2.4.AppImage", {200, c.servi.toStdString()});
        const ElementDeMiseAJour element{42, QStringLiteral("2.4"),
            serveur.adresse(QStringLiteral("Pictavo-2.4.AppImage")), c.annonce,
            (c.parLAutreCle ? autreCle : cle).signer(c.signe)};
        QDir(configuration().dossierDeTravail).removeRecursively();
        Actualiseur actualiseur(configuration());
        const Issue issue = telecharger(actualiseur, element);
        if (!c.erreur) {
            ASSERT_EQ(issue.sorte, Issue::Sorte::verifie);
            QFile fichier(issue.fichier);
            ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
            EXPECT_EQ(fichier.readAll(), contenu);
            EXPECT_TRUE(fichier.permissions().testFlag(QFile::ExeOwner));
            // Not an AppImage: nothing waits for the quit.
            EXPECT_FALSE(actualiseur.fichierAInstaller());
        } else {
            ASSERT_EQ(issue.sorte, Issue::Sorte::echecDuTelechargement);
            EXPECT_EQ(issue.erreur->genre, *c.erreur);
            // Nothing of the refused file is left, under its name or a temporary one.
            EXPECT_TRUE(QDir(configuration().dossierDeTravail).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
        EXPECT_TRUE(actualiseur.verificationPermise());
    }
}

TEST_F(AnActualiseur, keepsABuildSignedByTheReleaseTool)
{
    const QString clePrivee = dossier.filePath(QStringLiteral("publication.pem"));
    const QString publie = dossier.filePath(QStringLiteral("Pictavo-2.4.AppImage"));
    const QByteArray contenu = QByteArray("#!/bin/sh\necho publiee\n").repeated(700);
    {
        QFile f(publie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    const auto lancer = [](const QString& programme, const QStringList& arguments) {
        QProcess p;
        p.start(programme, arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    };
    lancer(QStringLiteral("openssl"),
        {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"), QStringLiteral("-out"),
            clePrivee});
    const QString outil
        = QString::fromUtf8(CheminsDesTests::fixtures()) + QStringLiteral("/../../tools/signer-mise-a-jour.sh");
    const QByteArray publique = QByteArray::fromBase64(
        lancer(QStringLiteral("sh"), {outil, QStringLiteral("--cle-publique"), clePrivee}).trimmed());
    const QByteArray lignes = lancer(QStringLiteral("sh"), {outil, clePrivee, QStringLiteral("42"), publie});
    const qsizetype debut = lignes.indexOf("pv:signature=\"") + 14;
    ASSERT_GT(debut, 14);
    const QByteArray signature = QByteArray::fromBase64(lignes.mid(debut, lignes.indexOf('"', debut) - debut));
    EXPECT_TRUE(lignes.contains(QByteArray("length=\"" + QByteArray::number(contenu.size()) + '"')));

    serveur.repondre("GET", "/Pictavo-2.4.AppImage", {200, contenu.toStdString()});
    auto c = configuration();
    c.clePublique = publique;
    ElementDeMiseAJour element{
        42, QStringLiteral("2.4"), serveur.adresse(QStringLiteral("Pictavo-2.4.AppImage")), contenu.size(), signature};
    {
        Actualiseur actualiseur(c);
        EXPECT_EQ(telecharger(actualiseur, element).sorte, Issue::Sorte::verifie);
    }
    // The same signature announced under another build number is refused.
    element.build = 43;
    Actualiseur actualiseur(c);
    const Issue issue = telecharger(actualiseur, element);
    ASSERT_EQ(issue.sorte, Issue::Sorte::echecDuTelechargement);
    EXPECT_EQ(issue.erreur->genre, Genre::signature);
}

TEST_F(AnActualiseur, downloadsNothingOverHttpNorAtOrBelowItsBuild)
{
    Actualiseur actualiseur(configuration());
    ElementDeMiseAJour element{
        42, QStringLiteral("2.4"), QUrl(QStringLiteral("http://127.0.0.1/Pictavo.AppImage")), 10, cle.signer("x")};
    EXPECT_EQ(telecharger(actualiseur, element).erreur->genre, Genre::adresseNonSure);
    element.adresse = serveur.adresse(QStringLiteral("Pictavo.AppImage"));
    // The running build and an older one: refused in a sentence of their own, not as a size.
    for (const qint64 build : {10, 9}) {
        SCOPED_TRACE(build);
        element.build = build;
        const Issue issue = telecharger(actualiseur, element);
        ASSERT_EQ(issue.sorte, Issue::Sorte::echecDuTelechargement);
        EXPECT_EQ(issue.erreur->genre, Genre::pasPlusRecente);
        EXPECT_EQ(issue.erreur->format.toStdString(),
            "Cette version n'est pas plus récente que celle qui est installée : elle n'a pas été téléchargée.");
    }
    QTest::qWait(50);
    EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(AnActualiseur, replacesAWritableAppImageWhenTheApplicationQuits)
{
    const QString appImage = dossier.filePath(QStringLiteral("Pictavo.AppImage"));
    {
        QFile ancien(appImage);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancienne version");
    }
    QFile::setPermissions(
        appImage, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    auto c = configuration();
    c.appImage = appImage;
    const QByteArray contenu("nouvelle version, signée");
    serveur.repondre("GET", "/flux.xml", {200, flux(itemSigne(42, contenu))});
    Actualiseur actualiseur(c);
    ASSERT_TRUE(actualiseur.installationALaFermeture());
    const Issue trouvee = verifier(actualiseur);
    ASSERT_EQ(trouvee.sorte, Issue::Sorte::trouvee);
    ASSERT_EQ(telecharger(actualiseur, *trouvee.element).sorte, Issue::Sorte::verifie);
    ASSERT_TRUE(actualiseur.fichierAInstaller());
    QFile avant(appImage);
    ASSERT_TRUE(avant.open(QIODevice::ReadOnly));
    EXPECT_EQ(avant.readAll(), "ancienne version");
    avant.close();

    EXPECT_FALSE(actualiseur.installerMaintenant());
    QFile apres(appImage);
    ASSERT_TRUE(apres.open(QIODevice::ReadOnly));
    EXPECT_EQ(apres.readAll(), contenu);
    EXPECT_TRUE(apres.permissions().testFlag(QFile::ExeOther));
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("nouvelle")).size(), 0);
    EXPECT_FALSE(actualiseur.fichierAInstaller());
}

TEST_F(AnActualiseur, checksAgainOnItsOwnScheduleOnlyWhileAutomaticChecksAreOn)
{
    serveur.repondre("GET", "/flux.xml", {200, flux("")});
    defaults.set(Actualiseur::cleVerificationsAutomatiques, false);
    {
        Actualiseur actualiseur(configuration());
        horloge.avancer(48h);
        QTest::qWait(100);
        EXPECT_TRUE(serveur.requetes().empty());
    }
    defaults.set(Actualiseur::cleVerificationsAutomatiques, true);
    Actualiseur actualiseur(configuration());
    horloge.avancer(24h);
    EXPECT_TRUE(serveur.attendreDesRequetes(1));
    EXPECT_TRUE(attendre([&] { return actualiseur.verificationPermise(); }));
    EXPECT_EQ(serveur.requetes().size(), 1U);
}

} // namespace
