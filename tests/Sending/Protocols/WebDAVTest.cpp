// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/WebDAV.h"
#include "Sending/Protocols/LecteurPropfind.h"
#include "Sending/Protocols/TransfertHTTP.h"

#include "platform/Network/SessionURL.h"
#include "support/ResultatDEnvoi.h"
#include "support/ServeurDAVBrutDeTest.h"
#include "support/ServeurHTTPSDeTest.h"
#include "support/ServeurWebDAVDeTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Cas = ErreurDEnvoi::Cas;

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
WebDAV destinationBrute(const ServeurDAVBrutDeTest& pair)
{
    SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
    return WebDAV(serveurWebDAV(u"127.0.0.1"_s, pair.port()), {});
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
        {502, ErreurDEnvoi::reseau(repondu.arg(502))},
        {503, ErreurDEnvoi::reseau(repondu.arg(503))},
        {504, ErreurDEnvoi::reseau(repondu.arg(504))},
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
        pair.repondre("PROPFIND", {207, debutDeMultistatut(c.href, c.collection), "<a/>", offerts / 4, "</D:multistatus>"});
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

// A MOVE may overwrite only a file that the reply names at the new name: a successful reply that
// names nothing there (a page of HTML, an empty body, other resources) could hide a folder, which
// the MOVE would replace with all it holds.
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
        {"a file there", multistatut(cible, false), 204, "Overwrite: T", std::nullopt},
        {"a file there, named by a full URL with an escape", multistatut("https://127.0.0.1/dav/p/ph%6Fto.jpg", false),
            204, "Overwrite: T", std::nullopt},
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
