// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Network/SessionURL.h"

#include "support/ServeurHTTPSDeTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <future>
#include <mutex>
#include <set>
#include <vector>

using namespace std::chrono_literals;
using Issue = ResultatDeTransfert::Issue;

namespace {
// Sends requests through the one shared SessionURL to a local HTTPS server and compares the result
// it returns with what the server recorded. A test first sets the server's replies, then builds a
// RequeteURL, executes it and reads the outcome, the status or the library code. The trust in the
// test authority is static state of the session class, so the fixture sets it before a test and
// clears it afterwards. Failures are recognised by libcurl's error numbers, named in the constants
// below.
constexpr int curlPartialFile = 18;
constexpr int curlOperationTimedOut = 28;
constexpr int curlBadFunctionArgument = 43;
constexpr int curlPeerFailedVerification = 60;
constexpr int curlFileSizeExceeded = 63;
constexpr int curlWriteError = 23;

class AURLSession : public ::testing::Test {
protected:
    void SetUp() override { SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite()); }
    void TearDown() override { SessionURL::faireConfianceEnTest({}); }

    // The path is given without its leading slash: "a/b" reaches the server as "/a/b", which is
    // the form repondre() is given and the recorded request shows.
    RequeteURL requete(const QByteArray& methode, const QString& chemin, const QByteArray& corps = {}) const
    {
        RequeteURL r;
        r.methode = methode;
        r.adresse = serveur.adresse(chemin);
        r.corps = corps;
        return r;
    }

    // GoogleTest builds a new fixture for each test, so the list of recorded requests starts empty
    // and a count such as "one request" concerns that test alone.
    ServeurHTTPSDeTest serveur;
};
} // namespace

TEST_F(AURLSession, sendsTheMethodHeadersAndBodyAndReturnsTheStatusAndBody)
{
    // The 201 is tied to PUT on this path. GET and POST on the same path are expected to get the
    // server's own default, 200, so a wrong method would also show in the status.
    serveur.repondre("PUT", "/a/b", {201, R"({"ok":true})"});
    const struct {
        QByteArray methode;
        QByteArray corps;
        long statut;
    } cas[] = {{"GET", {}, 200}, {"POST", {}, 200}, {"POST", R"({"x":1})", 200}, {"PUT", "[1,2]", 201}};
    for (const auto& c : cas) {
        RequeteURL r = requete(c.methode, QStringLiteral("a/b"), c.corps);
        r.entetes = {"Content-Type: application/json", "X-Essai: oui"};
        const ResultatDeTransfert resultat = SessionURL::partagee().executer(r);
        // The check must stop the test here: without a reply the server may have recorded nothing,
        // and back() on an empty list is undefined.
        ASSERT_EQ(resultat.issue, Issue::reponse) << resultat.description.toStdString();
        EXPECT_EQ(resultat.statut, c.statut);
        const auto recue = serveur.requetes().back();
        EXPECT_EQ(recue.methode, c.methode.toStdString());
        EXPECT_EQ(recue.chemin, "/a/b");
        EXPECT_EQ(recue.corps, c.corps.toStdString());
        // The server's record is looked up in lower case: the header sent as "X-Essai" is found
        // under "x-essai".
        EXPECT_EQ(recue.entetes.at("x-essai"), "oui");
        // libcurl can add "Expect: 100-continue" to an upload on its own and then wait for an
        // interim answer, so its absence is checked as well.
        EXPECT_FALSE(recue.aLEntete("expect"));
    }
    EXPECT_EQ(SessionURL::partagee().executer(requete("PUT", QStringLiteral("a/b"))).corps, R"({"ok":true})");
}

TEST_F(AURLSession, keepsTheConnectionForTheNextRequests)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(SessionURL::partagee().executer(requete("GET", QStringLiteral("x"))).issue, Issue::reponse);
    // A new TCP connection would normally come from another client port, so three requests on one
    // kept connection leave a single entry in the set.
    std::set<int> ports;
    for (const auto& r : serveur.requetes())
        ports.insert(r.portDuClient);
    EXPECT_EQ(ports.size(), 1U);
}

TEST_F(AURLSession, opensAtMostTwentyFourConnectionsToOneHostAndServesTheOthersAfter)
{
    // The 300 ms delay makes the requests overlap. With instant replies the session might never
    // need many connections and the limit would go untested.
    serveur.repondreATout({200, "{}", ServeurHTTPSDeTest::Maniere::normale, 300ms});
    std::vector<std::future<ResultatDeTransfert>> envois;
    // Each task holds its own copy of the request. The async policy matters: a deferred task would
    // run inside get(), one after the other, with no concurrency at all.
    for (int i = 0; i < 30; ++i)
        envois.push_back(std::async(std::launch::async,
            [r = requete("GET", QStringLiteral("lent"))] { return SessionURL::partagee().executer(r); }));
    for (auto& envoi : envois) {
        const ResultatDeTransfert resultat = envoi.get();
        EXPECT_EQ(resultat.issue, Issue::reponse)
            << resultat.description.toStdString() << " (library code " << resultat.codeCurl << ")";
    }
    EXPECT_LE(serveur.concurrenceMaximale(), SessionURL::connexionsParHote);
    // A session that sent one request at a time would also respect the upper limit; this rules it
    // out.
    EXPECT_GT(serveur.concurrenceMaximale(), 1);
}

TEST_F(AURLSession, refusesAServerItCannotVerify)
{
    // Takes back the authority that SetUp installed, so the server's certificate has no known
    // issuer.
    SessionURL::faireConfianceEnTest({});
    const ResultatDeTransfert inconnu = SessionURL::partagee().executer(requete("GET", QStringLiteral("x")));
    EXPECT_EQ(inconnu.issue, Issue::echec);
    EXPECT_EQ(inconnu.codeCurl, curlPeerFailedVerification);

    // A certificate of the trusted authority, for names other than the one dialled.
    SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
    ServeurHTTPSDeTest autreNom("127.0.0.2");
    RequeteURL r;
    r.adresse = autreNom.adresse(QStringLiteral("x"));
    const ResultatDeTransfert mauvaisNom = SessionURL::partagee().executer(r);
    EXPECT_EQ(mauvaisNom.issue, Issue::echec);
    // libcurl gives the same code, 60, for an unknown issuer and for a name that does not match,
    // so the two cases differ only in how they are set up.
    EXPECT_EQ(mauvaisNom.codeCurl, curlPeerFailedVerification);
    // Verification fails during the TLS handshake, before any HTTP is sent, so neither server may
    // have recorded a request.
    EXPECT_TRUE(serveur.requetes().empty());
    EXPECT_TRUE(autreNom.requetes().empty());
}

TEST_F(AURLSession, endsATransferWhoseStopIsRequested)
{
    serveur.repondreATout({200, "{}", ServeurHTTPSDeTest::Maniere::retenue});
    RequeteURL r = requete("GET", QStringLiteral("attente"));
    r.limites.totale = 20s; // a failure to stop shows as a time-out, not a hang
    std::stop_source arret;
    // The task reads r and arret by reference; both must live until get() returns, and r must not
    // change meanwhile.
    auto envoi = std::async(std::launch::async, [&] { return SessionURL::partagee().executer(r, arret.get_token()); });
    // Waits until the request has reached the server. A stop requested earlier could fall before
    // the transfer starts, which is the separate case tested further down.
    ASSERT_TRUE(serveur.attendreDesRequetes(1));
    arret.request_stop();
    EXPECT_EQ(envoi.get().issue, Issue::annule);

    // Stopped before it starts: nothing is sent.
    EXPECT_EQ(SessionURL::partagee().executer(r, arret.get_token()).issue, Issue::annule);
    EXPECT_EQ(serveur.requetes().size(), 1U);
}

TEST_F(AURLSession, reportsTheLibrarysReasonForAFailedTransfer)
{
    serveur.repondre("GET", "/attente", {200, "{}", ServeurHTTPSDeTest::Maniere::retenue});
    // The connection ends before the announced 4002 bytes have come, which libcurl reports as a
    // partial file, 18.
    serveur.repondre("GET", "/coupee", {200, std::string(4000, ' ') + "{}", ServeurHTTPSDeTest::Maniere::coupee});
    serveur.repondre("GET", "/grande", {200, std::string(2000, ' ')});

    RequeteURL lente = requete("GET", QStringLiteral("attente"));
    // Whichever of the two limits runs out first, the held reply ends as a time-out, 28.
    lente.limites = {300ms, 500ms};
    RequeteURL grande = requete("GET", QStringLiteral("grande"));
    // Half of the 2000 bytes the server will answer with.
    grande.tailleMaximaleDeLaReponse = 1000;
    RequeteURL enteteFautive = requete("GET", QStringLiteral("x"));
    // Sent as it stands, the line break would turn this one value into two header lines. The
    // session has to refuse it with code 43 before connecting.
    enteteFautive.entetes = {"Authorization: Bearer a\r\nX-Autre: b"};

    const struct {
        RequeteURL requete;
        int code;
    } cas[] = {
        {lente, curlOperationTimedOut},
        {requete("GET", QStringLiteral("coupee")), curlPartialFile},
        {grande, curlFileSizeExceeded},
        {enteteFautive, curlBadFunctionArgument},
    };
    for (const auto& c : cas) {
        const ResultatDeTransfert resultat = SessionURL::partagee().executer(c.requete);
        EXPECT_EQ(resultat.issue, Issue::echec) << c.requete.adresse.toString().toStdString();
        EXPECT_EQ(resultat.codeCurl, c.code) << resultat.description.toStdString();
        EXPECT_FALSE(resultat.description.isEmpty());
    }
    for (const auto& recue : serveur.requetes())
        EXPECT_NE(recue.chemin, "/x"); // the header with a line break never left
}

TEST_F(AURLSession, refusesALoginFieldHoldingAControlCharacterAndNamesIt)
{
    // A peer that asks for a Digest login: the library would answer with the fields as they are.
    serveur.repondreATout({401, "", ServeurHTTPSDeTest::Maniere::normale, 0ms,
        {{"WWW-Authenticate", R"(Digest realm="t", nonce="5f1d", qop="auth", algorithm=MD5)"}}});
    // Covers CR LF, a lone LF and the DEL character, in either field. The last member is the text
    // that the error description must contain, so that the user learns which field is at fault.
    const struct {
        QString utilisateur;
        QString motDePasse;
        const char* champ;
    } cas[] = {
        {QStringLiteral("moi\r\nX-Injected: oui"), QStringLiteral("secret"), "user name"},
        {QStringLiteral("moi"), QStringLiteral("secret\nX-Injected: oui"), "password"},
        {QStringLiteral("moi\x7f"), QStringLiteral("secret"), "user name"},
    };
    for (const auto& c : cas) {
        RequeteURL r = requete("GET", QStringLiteral("x"));
        r.utilisateur = c.utilisateur;
        r.motDePasse = c.motDePasse;
        const ResultatDeTransfert resultat = SessionURL::partagee().executer(r);
        EXPECT_EQ(resultat.issue, Issue::echec);
        EXPECT_EQ(resultat.codeCurl, curlBadFunctionArgument);
        EXPECT_TRUE(resultat.description.contains(QLatin1StringView(c.champ))) << resultat.description.toStdString();
    }
    // A Digest login is sent only after a first request has been answered with 401. An empty list
    // therefore shows that the fields are checked before that first request.
    EXPECT_TRUE(serveur.requetes().empty()) << "nothing left with such a login";
}

TEST_F(AURLSession, streamsTheBodyFromAFileReportingProgressAndReturnsTheReplyHeaders)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("corps.bin"));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    const QByteArray contenu(300'000, 'p');
    fichier.write(contenu);
    fichier.close();
    serveur.repondre("PUT", "/f", {201, "", ServeurHTTPSDeTest::Maniere::normale, 0ms, {{"ETag", "\"abc\""}}});

    std::mutex verrou;
    QList<qint64> comptes;
    RequeteURL r = requete("PUT", QStringLiteral("f"));
    r.fichierACorps = chemin;
    // The lock covers calls that may come from a thread other than the test's. The reads of
    // comptes below take no lock, so they count on no call coming after executer() has returned.
    r.progression = [&](qint64 n) {
        const std::scoped_lock garde(verrou);
        comptes.append(n);
    };
    const ResultatDeTransfert resultat = SessionURL::partagee().executer(r);
    ASSERT_EQ(resultat.issue, Issue::reponse) << resultat.description.toStdString();
    EXPECT_EQ(resultat.statut, 201);
    // The server sent "ETag": the lookup ignores case, and a header that is absent gives an empty
    // result, not an empty value.
    EXPECT_EQ(resultat.entete("etag"), QByteArray("\"abc\""));
    EXPECT_FALSE(resultat.entete("x-absent"));
    EXPECT_EQ(serveur.requetes().back().corps, contenu.toStdString());
    ASSERT_FALSE(comptes.isEmpty());
    // The count is a running total, so it ends at the file's 300,000 bytes. The sort check below
    // allows a repeated value but no step back.
    EXPECT_EQ(comptes.last(), contenu.size());
    EXPECT_TRUE(std::is_sorted(comptes.begin(), comptes.end()));

    // Only the path changes. The file cannot be opened, so the failure carries the system's error
    // number.
    r.fichierACorps = dossier.filePath(QStringLiteral("absent"));
    const ResultatDeTransfert absent = SessionURL::partagee().executer(r);
    EXPECT_EQ(absent.issue, Issue::echec);
    EXPECT_EQ(absent.codeSysteme, ENOENT);
}

// A large reply handed on piece by piece as it arrives is never held whole: the result's body stays
// empty, the pieces make the reply, the size bound still ends it, and a refused piece ends it too.
TEST_F(AURLSession, handsALargeReplyOnPieceByPieceWithoutHoldingIt)
{
    std::string contenu(3'000'000, ' ');
    // The repeated alphabet lets the comparison notice pieces lost or out of order, where a single
    // repeated byte would show only a wrong length.
    for (std::size_t i = 0; i < contenu.size(); ++i)
        contenu[i] = char('a' + i % 26);
    serveur.repondre("GET", "/gros", {200, contenu});

    QByteArray recu;
    int morceaux = 0;
    RequeteURL r = requete("GET", QStringLiteral("gros"));
    // The piece is a view, so append() copies its bytes before the call ends. Returning true asks
    // for the next piece.
    r.receptionDuCorps = [&](QByteArrayView morceau) {
        recu.append(morceau);
        ++morceaux;
        return true;
    };
    const ResultatDeTransfert resultat = SessionURL::partagee().executer(r);
    ASSERT_EQ(resultat.issue, Issue::reponse) << resultat.description.toStdString();
    EXPECT_EQ(resultat.statut, 200);
    EXPECT_TRUE(resultat.corps.isEmpty());
    EXPECT_GT(morceaux, 1);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings of three million
    // characters on a difference.
    EXPECT_TRUE(recu.toStdString() == contenu);

    // The callback still appends to the same buffer, so it must be emptied before the bytes of the
    // second transfer are measured.
    recu.clear();
    r.tailleMaximaleDeLaReponse = 1'000'000;
    const ResultatDeTransfert tropGrand = SessionURL::partagee().executer(r);
    EXPECT_EQ(tropGrand.issue, Issue::echec);
    EXPECT_EQ(tropGrand.codeCurl, curlFileSizeExceeded);
    // How much is handed on before the end is left open: nothing at all or up to the bound, but
    // never a byte more.
    EXPECT_LE(recu.size(), 1'000'000);

    // Raises the bound to 1 GiB, far above the reply, so that the refused piece is the one thing
    // that can end this transfer. libcurl reports it as a write error, 23.
    r.tailleMaximaleDeLaReponse = qint64{1} << 30;
    r.receptionDuCorps = [](QByteArrayView) { return false; };
    const ResultatDeTransfert refuse = SessionURL::partagee().executer(r);
    EXPECT_EQ(refuse.issue, Issue::echec);
    EXPECT_EQ(refuse.codeCurl, curlWriteError);
}

TEST_F(AURLSession, asksAHeadRequestWithoutWaitingForABody)
{
    serveur.repondre("HEAD", "/h", {200, "0123456789"});
    const ResultatDeTransfert resultat = SessionURL::partagee().executer(requete("HEAD", QStringLiteral("h")));
    ASSERT_EQ(resultat.issue, Issue::reponse) << resultat.description.toStdString();
    // A HEAD reply announces the length of a body that does not follow. A session that waited for
    // those ten bytes would end in a failure instead of a reply.
    EXPECT_EQ(resultat.entete("Content-Length"), QByteArray("10"));
    EXPECT_TRUE(resultat.corps.isEmpty());
}
