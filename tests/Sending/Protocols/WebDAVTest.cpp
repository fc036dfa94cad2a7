// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/WebDAV.h"
#include "Sending/CheminsDistants.h"
#include "Sending/MiseDeCote.h"
#include "Sending/Protocols/LecteurPropfind.h"
#include "Sending/Protocols/TransfertHTTP.h"

#include "platform/Network/SessionURL.h"
#include "support/FichierImmuable.h"
#include "support/RelaisTCP.h"
#include "support/ResultatDEnvoi.h"
#include "support/ServeurDAVBrutDeTest.h"
#include "support/ServeurHTTPSDeTest.h"
#include "support/ServeurWebDAVDeTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Cas = ErreurDEnvoi::Cas;
using namespace std::chrono_literals;

namespace {

ServeurDEnvoi serveurWebDAV(const QString& adresse, qint64 port, const QString& utilisateur = {})
{
    ServeurDEnvoi serveur;
    serveur.protocole = ProtocoleDEnvoi::webdav;
    serveur.adresse = adresse;
    serveur.port = port;
    serveur.utilisateur = utilisateur;
    serveur.cheminDistant = u"/dav/photos"_s;
    return serveur;
}

class AWebDAVFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { apache = new ServeurWebDAVDeTest; }
    static void TearDownTestSuite()
    {
        delete apache;
        apache = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(apache->echec().isEmpty()) << apache->echec().toStdString();
        SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
    }

    [[nodiscard]] static WebDAV destination(const QString& motDePasse = ServeurWebDAVDeTest::motDePasse)
    {
        return WebDAV(serveurWebDAV(u"127.0.0.1"_s, apache->port(), ServeurWebDAVDeTest::utilisateur),
            SecretsDuServeur{motDePasse, {}, {}});
    }

    static ServeurWebDAVDeTest* apache;
    QTemporaryDir dossier;
};
ServeurWebDAVDeTest* AWebDAVFolder::apache = nullptr;

// A multi-status reply holding one resource, a file or a collection, left open after it.
std::string debutDeMultistatut(const std::string& href, bool collection)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><D:multistatus xmlns:D="DAV:"><D:response><D:href>)" + href
        + "</D:href><D:propstat><D:prop><D:resourcetype>" + (collection ? "<D:collection/>" : "")
        + "</D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
}

std::string multistatut(const std::string& href, bool collection)
{
    return debutDeMultistatut(href, collection) + "</D:multistatus>";
}

// A destination of the test's own server, without login.
WebDAV destinationBrute(const ServeurDAVBrutDeTest& pair, DelaisHTTP delais = {})
{
    SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
    return WebDAV(serveurWebDAV(u"127.0.0.1"_s, pair.port()), {}, delais);
}

// Limits that a test waits out in a few seconds: a second with fewer than 100 bytes a second
// moving, a second and a half for a small reply.
DelaisHTTP delaisCourts()
{
    DelaisHTTP delais;
    delais.fenetre = 1s;
    delais.vitesseMinimale = 100;
    delais.petiteReponse = 1500ms;
    return delais;
}

QString fichierLocal(const QTemporaryDir& dossier, const QString& nom, const QByteArray& contenu)
{
    const QString chemin = dossier.filePath(nom);
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size());
    return chemin;
}

// Makes the file belong to the account the server runs under, or to root.
void donnerA(const QString& chemin, bool auServeur)
{
    const passwd* compte = ::getpwnam("www-data");
    ASSERT_NE(compte, nullptr);
    ASSERT_EQ(
        ::chown(QFile::encodeName(chemin).constData(), auServeur ? compte->pw_uid : 0, auServeur ? compte->pw_gid : 0),
        0);
}

} // namespace

TEST(WebDAVAddressing, writesThePortUnless443AndEncodesEachSegment)
{
    const WebDAV standard(serveurWebDAV(u" dav.example.org\n"_s, 443), {});
    EXPECT_EQ(standard.base()->toString(), u"https://dav.example.org/"_s);
    const WebDAV autre(serveurWebDAV(u"dav.example.org"_s, 8443), {});
    EXPECT_EQ(autre.urlDElement(u"/photos//./été 1.jpg"_s).toString(QUrl::FullyEncoded),
        u"https://dav.example.org:8443/photos/%C3%A9t%C3%A9%201.jpg"_s);
    EXPECT_EQ(autre.urlDeDossier(u"/a/b"_s).path(), u"/a/b/"_s);
    EXPECT_EQ(autre.urlDeDossier({}).path(), u"/"_s);
    EXPECT_EQ(WebDAV::corpsPropfind.size(), 134);
}

TEST(WebDAVAddressing, refusesAnAddressThatMakesNoURLRatherThanSendTheLoginElsewhere)
{
    WebDAV invalide(serveurWebDAV(u"bad host/x"_s, 443, u"u"_s), SecretsDuServeur{u"p"_s, {}, {}});
    EXPECT_FALSE(invalide.base());
    EXPECT_EQ(echecDe([&] { return invalide.connecter(); }).cas(), Cas::autre);
}

TEST(WebDAVReplies, sortsStatusesOntoSendErrors)
{
    const QString repondu = u"Le serveur a répondu %1."_s;
    const QString refuse = u"Le serveur a refusé « a.jpg » (réponse %1)."_s;
    const QString chemin = u"/dav/a.jpg"_s;
    const struct {
        long statut;
        ErreurDEnvoi attendue;
    } cas[] = {
        {401, ErreurDEnvoi::identifiantsRefuses()},
        {403, ErreurDEnvoi::accesRefuse(chemin)},
        {404, ErreurDEnvoi::dossierIntrouvable(chemin)},
        {409, ErreurDEnvoi::dossierIntrouvable(chemin)},
        {507, ErreurDEnvoi::espaceInsuffisant()},
        // What may pass when asked again: a gateway, a server busy or down for a while.
        {502, ErreurDEnvoi::serveurIndisponible(502)},
        {503, ErreurDEnvoi::serveurIndisponible(503)},
        {504, ErreurDEnvoi::serveurIndisponible(504)},
        // Answers that the same request would meet again (Apache's write into a read-only folder
        // is a 500), naming the file.
        {500, ErreurDEnvoi::autre(refuse.arg(500))},
        {501, ErreurDEnvoi::autre(refuse.arg(501))},
        {400, ErreurDEnvoi::autre(refuse.arg(400))},
        {405, ErreurDEnvoi::autre(refuse.arg(405))},
        {412, ErreurDEnvoi::autre(refuse.arg(412))},
        {413, ErreurDEnvoi::autre(refuse.arg(413))},
        {302, ErreurDEnvoi::autre(repondu.arg(302))},
    };
    for (const auto& c : cas)
        EXPECT_EQ(WebDAV::erreurPourStatut(c.statut, chemin), c.attendue) << c.statut;
    // Tried again, and said as what it is rather than as a lost connection.
    const ErreurDEnvoi indisponible = WebDAV::erreurPourStatut(503, chemin);
    EXPECT_EQ(indisponible.cas(), Cas::reseau);
    EXPECT_EQ(indisponible.message(), u"Le serveur est indisponible ou surchargé pour le moment (réponse 503)."_s);
    EXPECT_EQ(serveurARepondu(503), indisponible) << "S3's statuses say the same";
}

TEST(WebDAVReplies, readsHrefsAndLengthsWhateverThePrefixUpToAFault)
{
    const QByteArray corps = R"(<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">
<D:response><D:href>/photos/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype></D:prop></D:propstat></D:response>
<D:response><D:href> https://h/photos/a%20b.jpg </D:href><D:propstat><D:prop><D:getcontentlength>1234</D:getcontentlength></D:prop></D:propstat></D:response>
<x:response xmlns:x="DAV:"><x:href>/photos/sub/</x:href><x:propstat><x:prop><x:getcontentlength>12a</x:getcontentlength></x:prop></x:propstat></x:response>
</D:multistatus>)";
    const LecteurPropfind lecteur(corps);
    ASSERT_EQ(lecteur.entrees.size(), 3);
    EXPECT_TRUE(lecteur.entrees[0].collection);
    EXPECT_FALSE(lecteur.entrees[1].collection);
    EXPECT_EQ(lecteur.entrees[1].chemin, u"/photos/a b.jpg"_s);
    EXPECT_EQ(lecteur.entrees[1].taille, 1234);
    EXPECT_EQ(lecteur.entrees[2].chemin, u"/photos/sub/"_s);
    EXPECT_EQ(lecteur.entrees[2].taille, std::nullopt);
    EXPECT_EQ(LecteurPropfind(corps.left(corps.indexOf("<x:response"))).entrees.size(), 2);
}

TEST(WebDAVReplies, refusesAReplyNestedDeeperThanAnyListingAsUnreadable)
{
    // About 1 MB holding 100,000 nested elements, as a hostile server may send.
    constexpr int niveaux = 100'000;
    const QByteArray corps = "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/a</D:href>"
        + QByteArray("<D:prop>").repeated(niveaux) + QByteArray("</D:prop>").repeated(niveaux)
        + "</D:response></D:multistatus>";
    std::optional<ErreurDEnvoi> erreur;
    try {
        (void)LecteurPropfind(corps);
    } catch (const ErreurDEnvoi& e) {
        erreur = e;
    }
    ASSERT_TRUE(erreur);
    EXPECT_EQ(*erreur, reponseIllisible());
    EXPECT_EQ(erreur->message(), u"La réponse du serveur est illisible."_s);
}

TEST(WebDAVReplies, keepsOnlyTheResponsesCompletedBeforeTheBodyBreaksOff)
{
    const QByteArray corps = R"(<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">)"
                             R"(<D:response><D:href>/dav/a.jpg</D:href><D:propstat><D:prop>)"
                             R"(<D:getcontentlength>1234</D:getcontentlength></D:prop></D:propstat></D:response>)"
                             R"(<D:response><D:href>/dav/b.jpg</D:href><D:propstat><D:prop>)"
                             R"(<D:getcontentlength>5678</D:getcontentlength></D:prop></D:propstat></D:response>)"
                             R"(</D:multistatus>)";
    const auto avant
        = [&](const char* marque, qsizetype decalage = 0) { return corps.left(corps.indexOf(marque) + decalage); };
    const struct {
        QByteArray coupe;
        QStringList chemins;
        std::optional<qint64> premiereTaille;
    } cas[] = {
        {avant("/dav/b.jpg", 4), {u"/dav/a.jpg"_s}, 1234},                     // inside the second href
        {avant("5678", 2), {u"/dav/a.jpg"_s}, 1234},                           // inside the second length
        {avant("1234", 2), {}, std::nullopt},                                  // "12" of the first length
        {avant("</D:multistatus>"), {u"/dav/a.jpg"_s, u"/dav/b.jpg"_s}, 1234}, // right after a response
        {avant("</D:multistatus>", -5), {u"/dav/a.jpg"_s}, 1234},              // inside its end tag
        {corps, {u"/dav/a.jpg"_s, u"/dav/b.jpg"_s}, 1234},
    };
    for (const auto& c : cas) {
        const LecteurPropfind lecteur(c.coupe);
        QStringList chemins;
        for (const LecteurPropfind::Entree& entree : lecteur.entrees)
            chemins.append(entree.chemin);
        EXPECT_EQ(chemins, c.chemins) << c.coupe.right(30).toStdString();
        EXPECT_EQ(lecteur.entrees.isEmpty() ? std::nullopt : lecteur.entrees.first().taille, c.premiereTaille)
            << c.coupe.right(30).toStdString();
    }
}

TEST(WebDAVLogin, refusesAControlCharacterInTheUserNameOrPasswordBeforeAnyRequest)
{
    // A peer that asks for a Digest login, and records the header lines of every answer.
    ServeurHTTPSDeTest pair;
    SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
    pair.repondreATout({401, "", ServeurHTTPSDeTest::Maniere::normale, std::chrono::milliseconds(0),
        {{"WWW-Authenticate", R"(Digest realm="dav", nonce="6d9e1c", qop="auth", algorithm=MD5)"}}});
    const struct {
        QString utilisateur;
        QString motDePasse;
        const char16_t* message;
    } cas[] = {
        {u"moi\r\nX-Injected: oui"_s, u"secret"_s,
            u"Le nom d'utilisateur contient un caractère de contrôle (retour à la ligne, tabulation…) qui ne peut pas "
            u"être envoyé au serveur."},
        {u"moi"_s, u"secret\r\nX-Injected: oui"_s,
            u"Le mot de passe contient un caractère de contrôle (retour à la ligne, tabulation…) qui ne peut pas être "
            u"envoyé au serveur."},
        {u"moi\tlui"_s, u"secret"_s,
            u"Le nom d'utilisateur contient un caractère de contrôle (retour à la ligne, tabulation…) qui ne peut pas "
            u"être envoyé au serveur."},
    };
    for (const auto& c : cas) {
        WebDAV dav(serveurWebDAV(u"127.0.0.1"_s, pair.adresse().port(), c.utilisateur),
            SecretsDuServeur{c.motDePasse, {}, {}});
        const ErreurDEnvoi erreur = echecDe([&] { return dav.supprimer(u"/dav/photos/a.jpg"_s); });
        EXPECT_EQ(erreur.cas(), Cas::autre);
        EXPECT_EQ(erreur.message(), QString::fromUtf16(c.message));
    }
    for (const ServeurHTTPSDeTest::Requete& requete : pair.requetes())
        EXPECT_FALSE(requete.aLEntete("x-injected")) << requete.entetes.at("authorization");
    EXPECT_TRUE(pair.requetes().empty()) << "nothing goes out with such a login";
}

TEST_F(AWebDAVFolder, makesFoldersUploadsListsSizesAndDeletes)
{
    WebDAV dav = destination();
    reussir(dav.connecter()); // the folder does not exist yet: 404 is success
    reussir(dav.creerDossier(u"/dav/photos/2024"_s));
    reussir(dav.creerDossier(u"/dav/photos/2024"_s)); // existing levels are success

    const QString local = dossier.filePath(u"a.jpg"_s);
    {
        QFile fichier(local);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(QByteArray(200'000, 'x'));
    }
    QList<qint64> progression;
    reussir(dav.envoyer(local, u"/dav/photos/2024/a b é.jpg"_s, 5, [&](qint64 n) { progression.append(n); }));
    ASSERT_FALSE(progression.isEmpty());
    EXPECT_EQ(progression.last(), 200'000) << "the whole file, counted from 0";
    EXPECT_EQ(QFileInfo(apache->racine() + u"/photos/2024/a b é.jpg"_s).size(), 200'000);

    reussir(dav.creerDossier(u"/dav/photos/2024/sous"_s));
    EXPECT_EQ(reussir(dav.lister(u"/dav/photos/2024"_s)), (QStringList{u"a b é.jpg"_s, u"sous"_s}))
        << "the server's order is kept; this one lists them so";
    EXPECT_EQ(reussir(dav.tailleDistante(u"/dav/photos/2024/a b é.jpg"_s)), 200'000);
    EXPECT_EQ(reussir(dav.tailleDistante(u"/dav/photos/2024/absent.jpg"_s)), std::nullopt);

    reussir(dav.supprimer(u"/dav/photos/2024/a b é.jpg"_s));
    reussir(dav.supprimer(u"/dav/photos/2024/a b é.jpg"_s)); // already gone: success
    EXPECT_EQ(reussir(dav.lister(u"/dav/photos/2024"_s)), (QStringList{u"sous"_s}));
}

// The workers of a send queue make the same new folder at once, over connections of their own:
// a level another one made meanwhile is made.
TEST_F(AWebDAVFolder, makesTheSameNewFolderFromSeveralConnectionsAtOnce)
{
    WebDAV a = destination();
    WebDAV b = destination();
    WebDAV c = destination();
    WebDAV d = destination();
    std::vector<QCoro::Task<>> creations;
    for (WebDAV* dav : {&a, &b, &c, &d})
        creations.push_back(dav->creerDossier(u"/dav/ensemble/de/niveaux"_s));
    for (QCoro::Task<>& creation : creations)
        reussir(std::move(creation));
    EXPECT_TRUE(QFileInfo(apache->racine() + u"/ensemble/de/niveaux"_s).isDir());
}

TEST_F(AWebDAVFolder, refusesAWrongPasswordAndAFolderWithoutParent)
{
    WebDAV mauvais = destination(u"faux"_s);
    EXPECT_EQ(echecDe([&] { return mauvais.connecter(); }).cas(), Cas::identifiantsRefuses);
    WebDAV dav = destination();
    EXPECT_EQ(
        echecDe([&] { return dav.lister(u"/dav/absent"_s); }), ErreurDEnvoi::dossierIntrouvable(u"/dav/absent"_s));
    const QString local = dossier.filePath(u"b.jpg"_s);
    {
        QFile fichier(local);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write("b");
    }
    EXPECT_EQ(echecDe([&] { return dav.envoyer(local, u"/dav/absent/b.jpg"_s, 0, [](qint64) {}); }),
        ErreurDEnvoi::dossierIntrouvable(u"/dav/absent/b.jpg"_s));
}

// The reply to a PROPFIND of one resource is read no further than a mebibyte: a server that sends
// 63 MiB of empty elements, which would take seconds and gigabytes to make into a tree, is refused
// as unreadable, and nothing that depended on the reply is sent.
TEST(AHostileWebDAVServer, isReadNoFurtherThanAMebibyteForOneResource)
{
    constexpr std::int64_t offerts = std::int64_t{63} << 20;
    const struct {
        const char* nom;
        std::string href; // named first in the reply
        bool collection;
        std::function<QCoro::Task<>(WebDAV&)> operation;
    } cas[] = {
        {"before a MOVE", "/dav/p/photo.jpg", false,
            [](WebDAV& d) { return d.renommer(u"/dav/p/photo-provisoire.jpg"_s, u"/dav/p/photo.jpg"_s); }},
        {"after a refused MKCOL", "/dav/", true, [](WebDAV& d) { return d.creerDossier(u"/dav/p"_s); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurDAVBrutDeTest pair;
        ASSERT_EQ(pair.echec(), "");
        pair.repondre(
            "PROPFIND", {207, debutDeMultistatut(c.href, c.collection), "<a/>", offerts / 4, "</D:multistatus>"});
        pair.repondre("MKCOL", {403, {}});
        pair.repondre("MOVE", {201, {}});
        WebDAV dav = destinationBrute(pair);

        EXPECT_EQ(echecDe([&] { return c.operation(dav); }), reponseIllisible());
        const std::vector<ServeurDAVBrutDeTest::Requete> requetes = pair.requetes();
        ASSERT_FALSE(requetes.empty());
        EXPECT_EQ(requetes.back().methode, "PROPFIND") << "nothing follows the refused reply";
        EXPECT_LT(pair.octetsDeCorpsEnvoyes(), offerts / 4) << "the reading stops as the bytes arrive";
    }
}

// No MOVE overwrites: a file that the reply names at the new name is set aside first, and a
// successful reply that names nothing there (a page of HTML, an empty body, other resources),
// which could hide a folder, lets only a MOVE that finds the name free through.
TEST(AHostileWebDAVServer, mayOverwriteOnlyAFileTheReplyNamesAtTheNewName)
{
    const std::string cible = "/dav/p/photo.jpg";
    const std::string page = "<html><body><h1>WebDAV</h1></body></html>";
    const struct {
        const char* nom;
        std::string corps;
        int statutDuMove;
        const char* ecrasement; // the MOVE's Overwrite line; none when no MOVE is sent
        std::optional<ErreurDEnvoi> erreur;
    } cas[] = {
        {"a file there", multistatut(cible, false), 204, "Overwrite: F", std::nullopt},
        {"a file there, named by a full URL with an escape", multistatut("https://127.0.0.1/dav/p/ph%6Fto.jpg", false),
            204, "Overwrite: F", std::nullopt},
        {"a folder there", multistatut(cible + "/", true), 201, nullptr,
            ErreurDEnvoi::nomPrisParUnDossier(QString::fromStdString(cible))},
        {"a page of HTML", page, 201, "Overwrite: F", std::nullopt},
        {"an empty body", "", 201, "Overwrite: F", std::nullopt},
        {"another file only", multistatut("/dav/p/autre.jpg", false), 201, "Overwrite: F", std::nullopt},
        {"the folder above only", multistatut("/dav/p/", true), 201, "Overwrite: F", std::nullopt},
        {"a page of HTML while something is there", page, 412, "Overwrite: F", reponseIllisible()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurDAVBrutDeTest pair;
        ASSERT_EQ(pair.echec(), "");
        pair.repondre("PROPFIND", {207, c.corps});
        pair.repondre("MOVE", {c.statutDuMove, {}});
        pair.repondre("HEAD", cible, {200, "nouveau"}); // the provisional file is gone: 404
        WebDAV dav = destinationBrute(pair);

        const auto renommage = [&] { return dav.renommer(u"/dav/p/photo-provisoire.jpg"_s, u"/dav/p/photo.jpg"_s); };
        if (c.erreur)
            EXPECT_EQ(echecDe(renommage), *c.erreur);
        else
            reussir(renommage());
        std::vector<ServeurDAVBrutDeTest::Requete> moves = pair.requetes();
        std::erase_if(moves, [](const ServeurDAVBrutDeTest::Requete& r) { return r.methode != "MOVE"; });
        EXPECT_EQ(moves.empty(), c.ecrasement == nullptr);
        for (const ServeurDAVBrutDeTest::Requete& move : moves)
            EXPECT_TRUE(move.aLaLigne(c.ecrasement)) << move.entetes.back();
    }
}

// A server that stops answering is given up: a reply that trickles slower than the floor speed
// over the window, or a small reply (the properties of one resource) that takes longer than its
// overall time, whatever its speed. A listing may take longer.
TEST(AStallingWebDAVServer, isGivenUpAndSaidToHaveStoppedAnswering)
{
    // About 2.5 kB: over 2.5 s at a byte a millisecond.
    const std::string dossier = debutDeMultistatut("/dav/photos/", true) + std::string(2200, ' ') + "</D:multistatus>";
    const struct {
        const char* nom;
        std::chrono::milliseconds pause;
        std::function<QCoro::Task<>(WebDAV&)> operation;
        std::optional<ErreurDEnvoi> erreur;
    } cas[] = {
        // Two bytes a second: over half an hour for this reply, which no limit ended before.
        {"a trickled reply", 500ms, [](WebDAV& d) { return d.connecter(); }, ErreurDEnvoi::sansReponse()},
        {"a trickled listing", 500ms, [](WebDAV& d) -> QCoro::Task<> { co_await d.lister(u"/dav/photos"_s); },
            ErreurDEnvoi::sansReponse()},
        // Above the floor speed, longer than a small reply may take.
        {"a slow small reply", 1ms, [](WebDAV& d) { return d.connecter(); }, ErreurDEnvoi::sansReponse()},
        {"a slow listing", 1ms, [](WebDAV& d) -> QCoro::Task<> { co_await d.lister(u"/dav/photos"_s); }, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurDAVBrutDeTest pair;
        ASSERT_EQ(pair.echec(), "");
        ServeurDAVBrutDeTest::Reponse goutte{207, dossier};
        goutte.pauseParOctet = c.pause;
        pair.repondre("PROPFIND", goutte);
        WebDAV dav = destinationBrute(pair, delaisCourts());
        if (c.erreur)
            EXPECT_EQ(echecDe([&] { return c.operation(dav); }), *c.erreur);
        else
            reussir(c.operation(dav));
    }
    EXPECT_EQ(ErreurDEnvoi::sansReponse().cas(), Cas::reseau);
    EXPECT_EQ(ErreurDEnvoi::sansReponse().message(), u"Le serveur a cessé de répondre."_s);
}

// An upload that the server takes whole and never answers is not sent again blindly: what the
// server holds is measured first. Whole there, the upload is done; missing, it may be sent again;
// a server that answers nothing either has stopped answering, which is not tried again.
TEST(AStallingWebDAVServer, measuresAWholeUploadThatGotNoAnswerBeforeSendingItAgain)
{
    QTemporaryDir local;
    // Small: the transfer library averages the speed over the last five seconds, which a larger
    // upload would keep above the floor for that long after its end.
    constexpr qsizetype taille = 50;
    const QString photo = fichierLocal(local, u"photo.jpg"_s, QByteArray(taille, 'p'));
    ServeurDAVBrutDeTest::Reponse silence{200, {}};
    silence.maniere = ServeurDAVBrutDeTest::Reponse::Maniere::seTaire;
    const struct {
        const char* nom;
        ServeurDAVBrutDeTest::Reponse tete;
        std::optional<ErreurDEnvoi> erreur;
    } cas[] = {
        {"whole on the server", {200, std::string(taille, 'x')}, std::nullopt},
        {"missing on the server", {404, {}}, ErreurDEnvoi::sansReponse()},
        {"cut short on the server", {200, std::string(taille - 1, 'x')}, ErreurDEnvoi::sansReponse()},
        {"no answer either", silence, ErreurDEnvoi::toujoursSansReponse()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurDAVBrutDeTest pair;
        ASSERT_EQ(pair.echec(), "");
        pair.repondre("PUT", silence);
        pair.repondre("HEAD", c.tete);
        WebDAV dav = destinationBrute(pair, delaisCourts());
        const auto envoi = [&] { return dav.envoyer(photo, u"/dav/p/photo.jpg"_s, 0, {}); };
        if (c.erreur)
            EXPECT_EQ(echecDe(envoi), *c.erreur);
        else
            reussir(envoi());
        std::vector<std::string> methodes;
        for (const ServeurDAVBrutDeTest::Requete& requete : pair.requetes())
            methodes.push_back(requete.methode);
        EXPECT_EQ(methodes, (std::vector<std::string>{"PUT", "HEAD"}));
    }
    EXPECT_EQ(ErreurDEnvoi::toujoursSansReponse().cas(), Cas::autre) << "not tried again";
    EXPECT_EQ(ErreurDEnvoi::toujoursSansReponse().message(), u"Le serveur a cessé de répondre."_s);
}

// A MOVE answered as done whose file stays under its provisional name was not done.
TEST(AHostileWebDAVServer, isNotBelievedWhenItSaysItRenamedAFileItDidNot)
{
    ServeurDAVBrutDeTest pair;
    ASSERT_EQ(pair.echec(), "");
    pair.repondre("PROPFIND", {404, {}});
    pair.repondre("MOVE", {201, {}});
    pair.repondre("HEAD", "/dav/p/provisoire.jpg", {200, std::string(1000, 'x')});
    pair.repondre("HEAD", {404, {}});
    WebDAV dav = destinationBrute(pair);
    EXPECT_EQ(echecDe([&] { return dav.renommer(u"/dav/p/provisoire.jpg"_s, u"/dav/p/photo.jpg"_s); }),
        ErreurDEnvoi::renommageSansEffet(u"/dav/p/photo.jpg"_s));
}

// The older photo's hidden name while the new one takes its name is the one every protocol uses.
TEST(WebDAVReplace, setsTheOlderFileAsideUnderTheNameEveryProtocolUses)
{
    EXPECT_EQ(cheminMisDeCote(u"/dav/p/photo.jpg"_s), u"/dav/p/"_s + nomProvisoire(u"/photo.jpg"_s));
    EXPECT_NE(cheminMisDeCote(u"/dav/p/photo.jpg"_s), u"/dav/p/"_s + nomProvisoire(u"photo.jpg"_s));
    EXPECT_EQ(repriseDeLaMiseDeCote(false, true), RepriseDeLaMiseDeCote::rien);
    EXPECT_EQ(repriseDeLaMiseDeCote(true, false), RepriseDeLaMiseDeCote::remettre);
    EXPECT_EQ(repriseDeLaMiseDeCote(true, true), RepriseDeLaMiseDeCote::retirer);
}

namespace {

// The path of the request that names the older file set aside for `final`.
std::string cheminMisDeCoteDansLaRequete(const std::string& final)
{
    return WebDAV(serveurWebDAV(u"127.0.0.1"_s, 443), {})
        .urlDElement(cheminMisDeCote(QString::fromStdString(final)))
        .path(QUrl::FullyEncoded)
        .toStdString();
}

// A connection closed without a word instead of a reply.
ServeurDAVBrutDeTest::Reponse reponseCoupee()
{
    ServeurDAVBrutDeTest::Reponse coupure{0, {}};
    coupure.maniere = ServeurDAVBrutDeTest::Reponse::Maniere::couper;
    return coupure;
}

// Scripts a replace over a file at `final` that is cut off once the older file is set aside: the
// MOVE that gives the new one its name gets no answer. Later MOVEs get the server's own reply.
void couperApresLaMiseDeCote(ServeurDAVBrutDeTest& pair, const std::string& final)
{
    pair.repondre("PROPFIND", final, {207, multistatut(final, false)});
    pair.repondre("PROPFIND", cheminMisDeCoteDansLaRequete(final), {404, {}});
    pair.repondreUneFois("MOVE", {201, {}});
    pair.repondreUneFois("MOVE", reponseCoupee());
}

} // namespace

// A replace cut off between its steps (the older photo set aside, then the connection lost) leaves
// the older photo under its hidden name, never removed; the next send of the name puts it back
// before anything else.
TEST(AHostileWebDAVServer, leavesTheOlderPhotoAsideWhenCutBetweenStepsAndTheNextSendPutsItBack)
{
    const std::string final = "/dav/p/photo.jpg";
    const std::string cote = cheminMisDeCoteDansLaRequete(final);
    ServeurDAVBrutDeTest pair;
    ASSERT_EQ(pair.echec(), "");
    couperApresLaMiseDeCote(pair, final);
    pair.repondre("MOVE", reponseCoupee()); // nothing more
    WebDAV dav = destinationBrute(pair);
    const auto renommage = [&] { return dav.renommer(u"/dav/p/provisoire.jpg"_s, QString::fromStdString(final)); };
    EXPECT_EQ(echecDe(renommage).cas(), Cas::reseau) << "tried again by the send queue";
    std::vector<ServeurDAVBrutDeTest::Requete> moves = pair.requetes();
    std::erase_if(moves, [](const ServeurDAVBrutDeTest::Requete& r) { return r.methode != "MOVE"; });
    ASSERT_GE(moves.size(), 3u) << "set aside, taken, given back";
    EXPECT_EQ(moves[0].chemin, final);
    EXPECT_TRUE(moves[0].aLaLigne("Destination: https://127.0.0.1:" + std::to_string(pair.port()) + cote));
    EXPECT_EQ(moves[1].chemin, "/dav/p/provisoire.jpg");
    EXPECT_EQ(moves[2].chemin, cote);
    for (const ServeurDAVBrutDeTest::Requete& move : moves)
        EXPECT_TRUE(move.aLaLigne("Overwrite: F"));
    for (const ServeurDAVBrutDeTest::Requete& requete : pair.requetes())
        EXPECT_NE(requete.methode, "DELETE") << requete.chemin;

    // The next send of the name: the older photo is aside and the name free.
    ServeurDAVBrutDeTest suite;
    ASSERT_EQ(suite.echec(), "");
    suite.repondre("PROPFIND", cote, {207, multistatut(cote, false)});
    suite.repondre("PROPFIND", final, {404, {}});
    suite.repondre("MOVE", {412, {}});
    WebDAV apres = destinationBrute(suite);
    (void)echecDe([&] { return apres.renommer(u"/dav/p/provisoire.jpg"_s, QString::fromStdString(final)); });
    std::vector<ServeurDAVBrutDeTest::Requete> suivants = suite.requetes();
    std::erase_if(suivants, [](const ServeurDAVBrutDeTest::Requete& r) { return r.methode != "MOVE"; });
    ASSERT_FALSE(suivants.empty());
    EXPECT_EQ(suivants[0].chemin, cote) << "the older photo goes back first";
    EXPECT_TRUE(suivants[0].aLaLigne("Destination: https://127.0.0.1:" + std::to_string(suite.port()) + final));
}

// A new photo that the server may not move never costs the older one: Apache removes the file of
// the new name before a MOVE that may overwrite, and then fails to rename. The provisional file is
// made immovable on the server's side: immutable (chattr +i), or root's in a shared folder where the
// server's account may move only its own files.
TEST_F(AWebDAVFolder, keepsTheOlderPhotoWhenTheNewOneMayNotTakeItsName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a file immutable or root's needs root";
    const struct {
        const char* nom;
        bool immuable; // else root's in a shared folder
    } cas[] = {{"immutable", true}, {"root's in a shared folder", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString nomDuDossier = c.immuable ? u"immuable"_s : u"partage"_s;
        const QString depot = apache->racine() + u"/"_s + nomDuDossier;
        ASSERT_TRUE(QDir().mkpath(depot));
        ASSERT_EQ(::chmod(QFile::encodeName(depot).constData(), c.immuable ? 0777 : 01777), 0);
        WebDAV dav = destination();
        const QString final = u"/dav/"_s + nomDuDossier + u"/photo.jpg"_s;
        const QString provisoire = u"/dav/"_s + nomDuDossier + u"/"_s + nomProvisoire(u"photo.jpg"_s);
        reussir(dav.envoyer(fichierLocal(dossier, u"ancien.jpg"_s, QByteArray(1000, 'o')), final, 0, {}));
        reussir(dav.envoyer(fichierLocal(dossier, u"nouveau.jpg"_s, QByteArray(2000, 'n')), provisoire, 0, {}));
        const QString fichierProvisoire = depot + u"/"_s + nomProvisoire(u"photo.jpg"_s);
        if (c.immuable) {
            if (!rendreImmuable(fichierProvisoire, true)) {
                std::cerr << "this file system makes no file immutable: case left out\n";
                continue;
            }
        } else {
            donnerA(fichierProvisoire, false);
        }

        const ErreurDEnvoi erreur = echecDe([&] { return dav.renommer(provisoire, final); });
        if (c.immuable)
            rendreImmuable(fichierProvisoire, false);
        EXPECT_EQ(erreur, ErreurDEnvoi::remplacementRefuse(final, {}));
        EXPECT_EQ(QFileInfo(depot + u"/photo.jpg"_s).size(), 1000) << "the older photo stays";
        EXPECT_EQ(QDir(depot).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({nomProvisoire(u"photo.jpg"_s), u"photo.jpg"_s}))
            << "nothing left aside";
    }
}

// What a replace cut off between its steps left on the server, found by the next send of the
// name: the older photo aside with the name free gets it back (and keeps it when the new one may
// not take it); aside while a file has the name, it is removed.
TEST_F(AWebDAVFolder, putsBackOrRemovesAnOlderPhotoThatACutReplaceLeftAside)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the files to the server's account needs root";
    const struct {
        const char* nom;
        bool nomPris;   // the name held by the new photo of the cut replace
        bool immobile;  // the provisional file root's in a shared folder
        qint64 attendu; // the size then at the name
    } cas[] = {
        {"the name free", false, false, 3000},
        {"the name taken", true, false, 3000},
        {"the name free, the new photo immovable", false, true, 1000},
    };
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString nomDuDossier = u"coupe%1"_s.arg(++numero);
        const QString depot = apache->racine() + u"/"_s + nomDuDossier;
        ASSERT_TRUE(QDir().mkpath(depot));
        ASSERT_EQ(::chmod(QFile::encodeName(depot).constData(), c.immobile ? 01777 : 0777), 0);
        const QString cote = cheminMisDeCote(depot + u"/photo.jpg"_s);
        const QString provisoire = depot + u"/"_s + nomProvisoire(u"photo.jpg"_s);
        ASSERT_TRUE(QFile::copy(fichierLocal(dossier, u"a.jpg"_s, QByteArray(1000, 'o')), cote));
        donnerA(cote, true);
        if (c.nomPris) {
            ASSERT_TRUE(QFile::copy(fichierLocal(dossier, u"b.jpg"_s, QByteArray(2000, 'n')), depot + u"/photo.jpg"_s));
            donnerA(depot + u"/photo.jpg"_s, true);
        }
        ASSERT_TRUE(QFile::copy(fichierLocal(dossier, u"c.jpg"_s, QByteArray(3000, 'N')), provisoire));
        donnerA(provisoire, !c.immobile);

        WebDAV dav = destination();
        const QString distant = u"/dav/"_s + nomDuDossier;
        const auto renommage
            = [&] { return dav.renommer(distant + u"/"_s + nomProvisoire(u"photo.jpg"_s), distant + u"/photo.jpg"_s); };
        if (c.immobile)
            EXPECT_EQ(echecDe(renommage), ErreurDEnvoi::remplacementRefuse(distant + u"/photo.jpg"_s, {}));
        else
            reussir(renommage());
        EXPECT_EQ(QFileInfo(depot + u"/photo.jpg"_s).size(), c.attendu);
        EXPECT_FALSE(QFileInfo::exists(cote)) << "nothing left aside";
    }
}

// A removal is of one file: a folder found at the path is refused, with all it holds kept.
TEST_F(AWebDAVFolder, neverRemovesAFolderAskedToRemoveAFile)
{
    WebDAV dav = destination();
    reussir(dav.creerDossier(u"/dav/garde/dedans"_s));
    EXPECT_NE(echecDe([&] { return dav.supprimer(u"/dav/garde"_s); }).cas(), Cas::annule);
    EXPECT_TRUE(QFileInfo(apache->racine() + u"/garde/dedans"_s).isDir());
}

// A MOVE done whose answer was lost: giving the older photo its name back finds the new one
// there, and the older one goes.
TEST(AHostileWebDAVServer, removesTheOlderPhotoAsideWhenTheLostMoveWasDone)
{
    const std::string final = "/dav/p/photo.jpg";
    const std::string cote = cheminMisDeCoteDansLaRequete(final);
    ServeurDAVBrutDeTest pair;
    ASSERT_EQ(pair.echec(), "");
    couperApresLaMiseDeCote(pair, final); // the new photo took the name, the answer lost
    pair.repondre("MOVE", {412, {}});     // so the name is the new photo's
    pair.repondre("HEAD", final, {200, "nouveau"});
    pair.repondre("DELETE", {204, {}});
    WebDAV dav = destinationBrute(pair);
    reussir(dav.renommer(u"/dav/p/provisoire.jpg"_s, QString::fromStdString(final)));
    const std::vector<ServeurDAVBrutDeTest::Requete> requetes = pair.requetes();
    ASSERT_FALSE(requetes.empty());
    EXPECT_EQ(requetes.back().methode, "DELETE");
    EXPECT_EQ(requetes.back().chemin, cote);
}

// Apache reached through a relay that cuts the link once the older photo is set aside (before its
// answer comes back): the older photo is then only under its hidden name, and the next send of
// the name gives it back before it replaces it, or keeps it there when the new one may not take it.
TEST_F(AWebDAVFolder, getsTheOlderPhotoBackAtTheNextSendAfterALinkCutOnceItWasSetAside)
{
    RelaisTCP relais(0, apache->port());
    ASSERT_TRUE(relais.erreur().isEmpty()) << relais.erreur().toStdString();
    const SecretsDuServeur secrets{ServeurWebDAVDeTest::motDePasse, {}, {}};
    const ServeurDEnvoi parLeRelais = serveurWebDAV(u"127.0.0.1"_s, relais.port(), ServeurWebDAVDeTest::utilisateur);
    const struct {
        const char* nom;
        bool immuable; // the new photo immutable on the server once the link is back
        qint64 attendu;
    } cas[] = {{"the new photo takes the name", false, 2000}, {"the new photo may not take it", true, 1000}};
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.immuable && ::geteuid() != 0)
            continue;
        const QString nomDuDossier = u"coupure%1"_s.arg(++numero);
        const QString depot = apache->racine() + u"/"_s + nomDuDossier;
        const QString final = u"/dav/"_s + nomDuDossier + u"/photo.jpg"_s;
        const QString provisoire = u"/dav/"_s + nomDuDossier + u"/"_s + nomProvisoire(u"photo.jpg"_s);
        const QString misDeCote = cheminMisDeCote(depot + u"/photo.jpg"_s);
        {
            WebDAV avant(parLeRelais, secrets);
            reussir(avant.creerDossier(u"/dav/"_s + nomDuDossier));
            reussir(avant.envoyer(fichierLocal(dossier, u"ancien.jpg"_s, QByteArray(1000, 'o')), final, 0, {}));
            reussir(avant.envoyer(fichierLocal(dossier, u"nouveau.jpg"_s, QByteArray(2000, 'n')), provisoire, 0, {}));
        }

        relais.couperQuand([misDeCote] { return QFileInfo::exists(misDeCote); });
        WebDAV coupe(parLeRelais, secrets);
        (void)echecDe([&] { return coupe.renommer(provisoire, final); });
        relais.couperQuand({});
        EXPECT_FALSE(QFileInfo::exists(depot + u"/photo.jpg"_s)) << "cut between the steps";
        EXPECT_EQ(QFileInfo(misDeCote).size(), 1000) << "the older photo is aside, not removed";

        const QString fichierProvisoire = depot + u"/"_s + nomProvisoire(u"photo.jpg"_s);
        if (c.immuable) {
            ASSERT_TRUE(rendreImmuable(fichierProvisoire, true));
        }
        WebDAV ensuite(parLeRelais, secrets);
        const auto renommage = [&] { return ensuite.renommer(provisoire, final); };
        if (c.immuable) {
            EXPECT_EQ(echecDe(renommage), ErreurDEnvoi::remplacementRefuse(final, {}));
            rendreImmuable(fichierProvisoire, false);
        } else {
            reussir(renommage());
        }
        EXPECT_EQ(QFileInfo(depot + u"/photo.jpg"_s).size(), c.attendu);
        EXPECT_FALSE(QFileInfo::exists(misDeCote)) << "nothing left aside";
    }
}

// A link lost in the middle of the TLS handshake is a lost connection, which the send queue tries
// again, not a certificate refused, which would stop the whole batch.
TEST_F(AWebDAVFolder, tellsALinkCutDuringTheHandshakeFromARefusedCertificate)
{
    RelaisTCP relais(0, apache->port());
    ASSERT_TRUE(relais.erreur().isEmpty()) << relais.erreur().toStdString();
    relais.couperQuand([] { return true; });
    WebDAV dav(serveurWebDAV(u"127.0.0.1"_s, relais.port(), ServeurWebDAVDeTest::utilisateur),
        SecretsDuServeur{ServeurWebDAVDeTest::motDePasse, {}, {}});
    // The link is closed as the connection comes, or once the client spoke: either way.
    for (int essai = 0; essai < 5; ++essai)
        EXPECT_EQ(echecDe([&] { return dav.connecter(); }).cas(), Cas::reseau);
}
