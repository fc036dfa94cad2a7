// SPDX-License-Identifier: GPL-3.0-or-later
// Every request of the client answered by the stand-in service, read back as the callers get it.
#include "StandInDeTest.h"

#include "support/SousLInterface.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <QUrlQuery>
#include <QUuid>

#include <functional>
#include <future>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// RFC 7636, appendix B.
const QString verificateur = u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_s;
// This is the SHA-256 of the verifier in unpadded base64url. The sign-in start page gets this
// challenge and the exchange sends the verifier, so the two constants have to change together.
const QString defi = u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s;

// The first four bytes are those of a JPEG header and the rest is plain text. The space after \xE0
// matters: a hexadecimal escape runs on over any hex digit that follows it.
const QByteArray image = QByteArrayLiteral("\xFF\xD8\xFF\xE0 une photo de test");

// Only the language has to be given. The default caption length of 2,500 is the highest that the
// service's refusal sentence allows, and the 40 keywords stay under its 80, so a test that wants a
// refusal or a short reply passes its own numbers.
AnalysisContext contexte(const QString& langue, qint64 legende = 2500, qint64 motsCles = 40)
{
    AnalysisContext c;
    c.language = langue;
    c.captionMaxChars = legende;
    c.targetTagCount = motsCles;
    c.categories = {u"Sport"_s};
    c.city = u"Lyon"_s;
    c.existingTags = {u"pont"_s};
    c.orientation = u"Paysage"_s;
    return c;
}

// Whether a path of the journal is the one of the pattern, where "*" stands for one segment.
bool cheminCorrespond(const QString& motif, const QString& chemin)
{
    // Splitting keeps empty parts, so a leading, trailing or doubled slash counts as a segment of
    // its own and makes the sizes differ or the comparison fail.
    const QStringList attendus = motif.split(u'/');
    const QStringList segments = chemin.split(u'/');
    if (attendus.size() != segments.size())
        return false;
    for (qsizetype i = 0; i < attendus.size(); ++i) {
        if (attendus[i] != u"*" ? attendus[i] != segments[i] : segments[i].isEmpty())
            return false;
    }
    return true;
}

// The error of a failed call, or nothing after `lire` checked the value of a successful one.
template <class T, class Lecture>
std::optional<PVError> verifier(const Resultat<T, PVError>& resultat, Lecture&& lire)
{
    if (!resultat.aUneValeur())
        return resultat.echec();
    // The value is read only once the failure has been ruled out. Expectations that fail inside
    // the callback are recorded by GoogleTest itself, so the empty result below says that the call
    // succeeded, not that its value was right.
    std::forward<Lecture>(lire)(*resultat);
    return std::nullopt;
}

// Feeds the message printed beside an expectation on the result of `verifier`, which has to be
// able to show either outcome.
std::string texte(const std::optional<PVError>& erreur)
{
    return erreur ? erreur->errorDescription().toStdString() : std::string("success");
}

} // namespace

// Each row of the table goes through the same steps: a fresh account, its preparation, a cleared
// journal, then the call. The journal must then hold exactly one request with the expected method,
// path, authorization and content type, while the row's own callback checks the value that was
// read. A new endpoint needs only a new row.
TEST_F(AClientOfTheStandIn, reachesEveryEndpointWithTheTokenWhereItBelongsAndReadsItsReply)
{
    // The three ways a request can treat the token. `jamais` leaves it out even when the client
    // holds one, `requis` fails before sending anything without one, and `facultatif` succeeds
    // with or without it.
    enum class Jeton { jamais, requis, facultatif };
    // What a row's preparation leaves for its call.
    struct Banc {
        // A new account with 25 credits for each row, so the balances expected below do not depend
        // on the rows before.
        Compte compte;
        QString code;  // a sign-in code
        QString email; // the address a provider signs in
        QString lot;   // an open batch
        // What the service answered when the settings were pushed, kept so that the later fetch
        // can be compared with it.
        QList<ReglageRecu> reglages;
    };
    struct PointDAcces {
        const char* nom;
        const char* methode;
        const char* chemin;
        Jeton jeton;
        // Runs before the journal is cleared, so the requests it makes are not counted as the
        // row's own.
        std::function<void(Banc&)> preparer;
        // Optional-token rows run this twice on the same Banc, first without and then with a
        // token, so such a call must succeed when repeated. It gets the Banc as const: whatever it
        // needs has to come from the preparation.
        std::function<std::optional<PVError>(const Banc&, const PVClient&)> appeler;
    };
    // The identifier goes through the Banc rather than a return value because ASSERT_TRUE can only
    // be used in a function that returns void.
    const auto ouvrirUnLot = [](Banc& b, qint64 photos) {
        const auto lot = client(b.compte.jeton).openBatch(photos);
        ASSERT_TRUE(lot.aUneValeur());
        b.lot = lot->id;
    };
    // Plays the browser's part of a provider sign-in: it names the address that will sign in,
    // opens the start page with the challenge, and picks the code out of the redirection. The
    // exchange that follows must send the matching verifier.
    const auto codeDuFournisseur = [](Banc& b, const QString& fournisseur) {
        // An address without an account yet, which is why the Google row expects the 10 welcome
        // credits.
        b.email = nouvelleAdresse();
        ASSERT_EQ(
            standIn->envoyer("POST", u"test/provider"_s, {{u"provider"_s, fournisseur}, {u"email"_s, b.email}}).statut,
            200);
        const auto page = standIn->envoyer("GET", u"v1/auth/%1/start?challenge=%2"_s.arg(fournisseur, defi));
        ASSERT_EQ(page.statut, 302);
        b.code = QUrlQuery(QUrl(page.location)).queryItemValue(u"code"_s);
        ASSERT_FALSE(b.code.isEmpty()) << page.location.toStdString();
    };
    // A UTC time with 250 milliseconds. The same value is expected back from the service after the
    // round trip.
    const QDateTime date(QDate(2024, 3, 5), QTime(14, 7, 9, 250), QTimeZone::utc());
    // The random part gives this setting a name that no earlier run has used.
    const QString serveur = u"serveur:"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The value mixes accents, a slash, an empty text and a sign outside ASCII, so that the round
    // trip covers each of them.
    const ObjetJsonOrdonne valeurEnvoyee{
        {u"auteur"_s, u"Zoé"_s}, {u"credit"_s, u"Zoé / Agence"_s}, {u"source"_s, u""_s}, {u"copyright"_s, u"© Zoé"_s}};
    // Replies are compared as a QJsonObject, which sorts its keys, so the order in which the four
    // fields were sent plays no part in the comparison.
    const QJsonObject defauts = valeurEnvoyee.versObjet();
    const auto rien = [](Banc&) {};

    const PointDAcces points[] = {
        {"requestCode", "POST", "v1/auth/code", Jeton::jamais, rien,
            [](const Banc& b, const PVClient& c) {
                return verifier(c.requestCode(b.compte.email),
                    [&](PVClient::Rien) { EXPECT_EQ(dernierCode(b.compte.email).size(), 6); });
            }},
        {"verify", "POST", "v1/auth/verify", Jeton::jamais,
            [](Banc& b) {
                ASSERT_EQ(standIn->envoyer("POST", u"v1/auth/code"_s, {{u"email"_s, b.compte.email}}).statut, 200);
                b.code = dernierCode(b.compte.email);
            },
            [](const Banc& b, const PVClient& c) {
                return verifier(
                    c.verify(b.compte.email, b.code, u"Poste de test"_s, {}), [&](const IssueDeConnexion& issue) {
                        EXPECT_EQ(issue.email, b.compte.email);
                        // Signing in to an account that exists leaves its 25 credits as they were;
                        // the welcome credits are for new ones.
                        EXPECT_EQ(issue.credits, 25);
                        EXPECT_FALSE(issue.token.isEmpty());
                        // Each sign-in opens a session with its own token instead of handing back
                        // the one the account was opened with.
                        EXPECT_NE(issue.token, b.compte.jeton);
                        // No referral code was sent, so there is no outcome to report, neither
                        // accepted nor refused.
                        EXPECT_FALSE(issue.parrainage);
                    });
            }},
        {"exchange with Google", "POST", "v1/auth/google/exchange", Jeton::jamais,
            [&](Banc& b) { codeDuFournisseur(b, u"google"_s); },
            [](const Banc& b, const PVClient& c) {
                return verifier(c.exchange(FournisseurDeConnexion::google, b.code, verificateur),
                    [&](const IssueDeConnexion& issue) {
                        EXPECT_EQ(issue.email, b.email);
                        EXPECT_EQ(issue.credits, 10); // a new account gets the welcome credits
                        EXPECT_FALSE(issue.token.isEmpty());
                    });
            }},
        {"exchange with Apple", "POST", "v1/auth/apple/exchange", Jeton::jamais,
            [&](Banc& b) { codeDuFournisseur(b, u"apple"_s); },
            [](const Banc& b, const PVClient& c) {
                return verifier(c.exchange(FournisseurDeConnexion::apple, b.code, verificateur),
                    [&](const IssueDeConnexion& issue) { EXPECT_EQ(issue.email, b.email); });
            }},
        {"signOut", "POST", "v1/auth/signout", Jeton::requis, rien,
            [](const Banc&, const PVClient& c) { return verifier(c.signOut(), [](PVClient::Rien) {}); }},
        {"account", "GET", "v1/account", Jeton::requis, [&](Banc& b) { ouvrirUnLot(b, 5); },
            [](const Banc& b, const PVClient& c) {
                return verifier(c.account(), [&](const EtatDuCompte& etat) {
                    // Opening a batch of 5 moves 5 of the 25 credits into reservation: 20 are left
                    // to spend and 5 are shown as held.
                    EXPECT_EQ(etat, (EtatDuCompte{b.compte.email, 20, 5}));
                });
            }},
        {"revokeOtherDevices", "POST", "v1/account/devices/revoke-others", Jeton::requis,
            [](Banc& b) {
                // Opens two more sessions on the same address. The session that makes the call is
                // not revoked, so the count expected below is 2 and not 3.
                for (int i = 0; i < 2; ++i)
                    ASSERT_EQ(
                        standIn
                            ->envoyer("POST", u"test/accounts"_s, {{u"email"_s, b.compte.email}, {u"session"_s, true}})
                            .statut,
                        200);
            },
            [](const Banc&, const PVClient& c) {
                return verifier(c.revokeOtherDevices(), [](qint64 n) { EXPECT_EQ(n, 2); });
            }},
        {"referral", "GET", "v1/account/referral", Jeton::requis, rien,
            [](const Banc& b, const PVClient& c) {
                return verifier(c.referral(), [&](const Parrainage& p) {
                    EXPECT_EQ(p, (Parrainage{b.compte.codeDeParrainage, 20, 0}));
                });
            }},
        {"fetchSettings", "GET", "v1/account/settings", Jeton::requis,
            [&](Banc& b) {
                // The preparation stores the setting through the client and keeps the reply. The
                // row then expects the fetch to return the literal value as well as the very list
                // that the push gave back.
                const auto envoyes = client(b.compte.jeton).pushSettings({{u"defauts"_s, valeurEnvoyee, date}});
                ASSERT_TRUE(envoyes.aUneValeur());
                b.reglages = *envoyes;
            },
            [&](const Banc& b, const PVClient& c) {
                return verifier(c.fetchSettings(), [&](const QList<ReglageRecu>& recus) {
                    EXPECT_EQ(recus, (QList<ReglageRecu>{{u"defauts"_s, defauts, date}}));
                    EXPECT_EQ(recus, b.reglages);
                });
            }},
        {"pushSettings", "PUT", "v1/account/settings", Jeton::requis, rien,
            [&](const Banc&, const PVClient& c) {
                // A setting without a value is sent beside one that has a value, and it must come
                // back still without one. The reply lists "defauts" first although it was sent
                // second, so its order is not that of the request.
                return verifier(c.pushSettings({{serveur, std::nullopt, date}, {u"defauts"_s, valeurEnvoyee, date}}),
                    [&](const QList<ReglageRecu>& recus) {
                        EXPECT_EQ(
                            recus, (QList<ReglageRecu>{{u"defauts"_s, defauts, date}, {serveur, std::nullopt, date}}));
                    });
            }},
        {"packs", "GET", "v1/packs", Jeton::facultatif, rien,
            [](const Banc&, const PVClient& c) {
                return verifier(c.packs(), [](const Offre& offre) {
                    // Prices come both in cents and as a text ready to show: 1800 goes with "18,00
                    // €". The comparison of lists also fixes the order of the packs.
                    EXPECT_EQ(offre.packs,
                        (QList<CreditPack>{{u"pack-50"_s, 50, 500, u"5,00 €"_s, std::nullopt, 0},
                            {u"pack-200"_s, 200, 1800, u"18,00 €"_s, std::nullopt, 0},
                            {u"pack-1000"_s, 1000, 7900, u"79,00 €"_s, std::nullopt, 0}}));
                    // The same 10 credits that a new account is given when it signs in, by a
                    // provider or by an emailed code.
                    EXPECT_EQ(offre.welcomeCredits, 10);
                    EXPECT_TRUE(offre.googleLogin);
                    EXPECT_TRUE(offre.appleLogin);
                    EXPECT_EQ(offre.langues,
                        (QList<MetadataLanguage>{MetadataLanguage::anglais, MetadataLanguage::francais,
                            MetadataLanguage::allemand, MetadataLanguage::espagnol, MetadataLanguage::chinois}));
                    EXPECT_TRUE(offre.avertissements.isEmpty());
                });
            }},
        {"checkout", "POST", "v1/checkout", Jeton::requis, rien,
            [](const Banc&, const PVClient& c) {
                return verifier(c.checkout(u"pack-200"_s), [](const QUrl& page) {
                    EXPECT_TRUE(page.toString().startsWith(standIn->adresse() + u"/paiement/"_s))
                        << page.toString().toStdString();
                });
            }},
        {"purchases", "GET", "v1/account/purchases", Jeton::requis,
            [](Banc& b) {
                const PVClient c = client(b.compte.jeton);
                // This first checkout is left unpaid, so the list has a pending purchase to show
                // beside the paid one.
                ASSERT_TRUE(c.checkout(u"pack-200"_s).aUneValeur());
                const auto paye = c.checkout(u"pack-50"_s);
                ASSERT_TRUE(paye.aUneValeur());
                // Posting to the payment page is what pays. `mid(1)` drops the leading slash of
                // the path, since `envoyer` is given paths without one, such as "v1/auth/code".
                ASSERT_EQ(standIn->envoyer("POST", paye->path().mid(1)).statut, 200);
            },
            [](const Banc&, const PVClient& c) {
                return verifier(c.purchases(), [](const QList<PurchaseRecord>& achats) {
                    // The size is asserted before the entries are read, since indexing past the
                    // end of a QList is not allowed. The assertion leaves only this callback, not
                    // the whole test.
                    ASSERT_EQ(achats.size(), 2);
                    // The latest first.
                    EXPECT_EQ(achats[0].packID, u"pack-50"_s);
                    EXPECT_EQ(achats[0].credits, 50);
                    EXPECT_EQ(achats[0].amountCents, 500);
                    EXPECT_EQ(achats[0].status, u"paid"_s);
                    EXPECT_EQ(achats[1].packID, u"pack-200"_s);
                    EXPECT_EQ(achats[1].amountCents, 1800);
                    EXPECT_EQ(achats[1].status, u"pending"_s);
                    for (const PurchaseRecord& achat : achats) {
                        ASSERT_TRUE(achat.date);
                        // The purchases were made moments ago. An hour of margin keeps the check
                        // from depending on how fast the test runs.
                        EXPECT_LT(achat.date->secsTo(QDateTime::currentDateTimeUtc()), 3600);
                    }
                    EXPECT_NE(achats[0].id, achats[1].id);
                });
            }},
        {"support", "POST", "v1/support", Jeton::facultatif, rien,
            [](const Banc& b, const PVClient& c) {
                // The attachment is 3,000 bytes of 0x89, which is not valid UTF-8 on its own, so
                // it cannot travel as plain text in the JSON body that the journal check expects.
                // This row is called with and without a token.
                const MessageDAide message{b.compte.email, u"Classement"_s, u"Le classement ne répond plus."_s,
                    u"Pictavo 1.0, Debian 12"_s, MessageDAide::Piece{u"capture.png"_s, QByteArray(3000, '\x89')}};
                return verifier(c.support(message), [](const QJsonObject& reponse) {
                    EXPECT_EQ(reponse, (QJsonObject{{u"envoye"_s, true}}));
                });
            }},
        {"openBatch", "POST", "v1/batches", Jeton::requis, rien,
            [](const Banc&, const PVClient& c) {
                return verifier(c.openBatch(3), [](const BatchHandle& lot) {
                    EXPECT_FALSE(lot.id.isEmpty());
                    EXPECT_EQ(lot.reserved, 3);
                    // 25 credits less the 3 reserved. The credits leave the balance when the batch
                    // opens, not when a photo is analyzed.
                    EXPECT_EQ(lot.creditsRemaining, 22);
                    EXPECT_EQ(lot.parameters, AnalysisParameters{});
                });
            }},
        {"closeBatch", "POST", "v1/batches/*/close", Jeton::requis, [&](Banc& b) { ouvrirUnLot(b, 4); },
            [](const Banc& b, const PVClient& c) {
                return verifier(c.closeBatch(b.lot, u"terminé"_s), [](const PVClient::Liberation& l) {
                    // Nothing was analyzed, so the 4 reserved credits are released and the balance
                    // is back at 25.
                    EXPECT_EQ(l, (PVClient::Liberation{4, 25}));
                });
            }},
        {"analyze", "POST", "v1/batches/*/analyses", Jeton::requis, [&](Banc& b) { ouvrirUnLot(b, 2); },
            [](const Banc& b, const PVClient& c) {
                // The second argument is the key of this piece of work within the batch. The
                // context asks for a caption of at most 80 characters and for 3 keywords, and the
                // reply is checked against both limits.
                return verifier(c.analyze(b.lot, b.lot + u":photo"_s, image, u"image/jpeg"_s, contexte(u"fr"_s, 80, 3)),
                    [](const TravailDuService& travail) {
                        EXPECT_FALSE(travail.fields.value(u"title").toString().isEmpty());
                        EXPECT_LE(travail.fields.value(u"caption").toString().size(), 80);
                        EXPECT_EQ(travail.fields.value(u"tags").toArray().size(), 3);
                        EXPECT_EQ(travail.creditsCharged, 1);
                        // 25 less the 2 reserved gives 23. The credit charged for this photo comes
                        // out of the reservation, so the balance does not move again.
                        EXPECT_EQ(travail.credits, 23);
                    });
            }},
        {"translate", "POST", "v1/batches/*/translations", Jeton::requis, [&](Banc& b) { ouvrirUnLot(b, 1); },
            [](const Banc& b, const PVClient& c) {
                DemandeDeTraduction demande;
                demande.de = MetadataLanguage::chinois;
                demande.vers = MetadataLanguage::anglais;
                // A title that is set but empty still counts as asked for: the reply holds an
                // empty title. The caption and the keywords are left unset and must be absent from
                // it.
                demande.titre = QString();
                return verifier(
                    c.translate(b.lot, b.lot + u":photo:traduction"_s, demande), [](const TravailDuService& travail) {
                        EXPECT_EQ(travail.fields, (QJsonObject{{u"title"_s, u""_s}}));
                        EXPECT_EQ(travail.creditsCharged, 1);
                        // A translation draws on the reservation as an analysis does: the batch of
                        // 1 took the balance from 25 to 24, and the charge leaves it there.
                        EXPECT_EQ(travail.credits, 24);
                    });
            }},
    };

    for (const PointDAcces& point : points) {
        SCOPED_TRACE(point.nom);
        Banc banc{ouvrirUnCompte(25), {}, {}, {}, {}};
        point.preparer(banc);
        // From here on the journal holds only what the row's own call sends, which is what makes
        // the count of one request below meaningful.
        oublierLesRequetes();

        if (point.jeton == Jeton::requis) {
            // The client has no token here and must refuse by itself. The empty journal proves
            // that the refusal did not come from the service.
            EXPECT_EQ(point.appeler(banc, client()), PVError::notSignedIn());
            EXPECT_TRUE(requetes().isEmpty());
        } else if (point.jeton == Jeton::facultatif) {
            const auto erreur = point.appeler(banc, client());
            EXPECT_FALSE(erreur) << texte(erreur);
            const QJsonArray anonyme = requetes();
            ASSERT_EQ(anonyme.size(), 1);
            EXPECT_FALSE(anonyme[0][u"authorization"].toBool());
            // Cleared again, or the anonymous request would be counted together with the signed-in
            // one below.
            oublierLesRequetes();
        }

        // Rows that never send a token also get a client that holds one. Only then does the
        // authorization check below show that the token is held back.
        const auto erreur = point.appeler(banc, client(banc.compte.jeton));
        EXPECT_FALSE(erreur) << texte(erreur);
        const QJsonArray recues = requetes();
        ASSERT_EQ(recues.size(), 1);
        const QJsonObject requete = recues[0].toObject();
        EXPECT_EQ(requete[u"method"].toString(), QLatin1String(point.methode));
        EXPECT_TRUE(cheminCorrespond(QLatin1String(point.chemin), requete[u"path"].toString()))
            << requete[u"path"].toString().toStdString();
        EXPECT_EQ(requete[u"authorization"].toBool(), point.jeton != Jeton::jamais);
        // Expected of the GET rows as well as of those that send a body.
        EXPECT_EQ(requete[u"contentType"].toString(), u"application/json"_s);
    }
}

TEST_F(AClientOfTheStandIn, chargesABatchOncePerPhotoAndTranslatesItsOwnAnalysesBetweenLanguages)
{
    const Compte compte = ouvrirUnCompte(25);
    const PVClient c = client(compte.jeton);
    const auto lot = c.openBatch(4);
    ASSERT_TRUE(lot.aUneValeur());
    const QString id = lot->id;

    // The key tells the batch which piece of work this is. Both analyses send the same image under
    // two keys, so the two replies differ by their language alone.
    const auto francais = c.analyze(id, id + u":1"_s, image, u"image/jpeg"_s, contexte(u"fr"_s));
    const auto anglais = c.analyze(id, id + u":2"_s, image, u"image/jpeg"_s, contexte(u"en"_s));
    ASSERT_TRUE(francais.aUneValeur() && anglais.aUneValeur());
    const QJsonObject fr = francais->fields;
    const QJsonObject en = anglais->fields;
    // If both languages gave the same title, the comparison of the translation below would prove
    // nothing.
    EXPECT_NE(fr.value(u"title"), en.value(u"title"));

    DemandeDeTraduction demande;
    demande.de = MetadataLanguage::francais;
    demande.vers = MetadataLanguage::anglais;
    demande.titre = fr.value(u"title").toString();
    demande.legende = fr.value(u"caption").toString();
    // The JSON array becomes a list of strings by way of QVariant.
    demande.motsCles = fr.value(u"tags").toVariant().toStringList();
    const auto traduction = c.translate(id, id + u":1:traduction"_s, demande);
    ASSERT_TRUE(traduction.aUneValeur());
    // Translating the French texts must give exactly the English analysis of the same image. The
    // keywords are called "tags" in an analysis but "keywords" in a translation, hence the change
    // of name.
    EXPECT_EQ(traduction->fields,
        (QJsonObject{{u"title"_s, en.value(u"title")}, {u"caption"_s, en.value(u"caption")},
            {u"keywords"_s, en.value(u"tags")}}));

    // The same key again is answered from what the batch kept, for nothing.
    const auto repetee = c.analyze(id, id + u":1"_s, image, u"image/jpeg"_s, contexte(u"fr"_s));
    ASSERT_TRUE(repetee.aUneValeur());
    EXPECT_EQ(repetee->fields, fr);
    EXPECT_EQ(repetee->creditsCharged, 0);

    // Opening the batch took 4 of the 25 credits, which leaves 21. Two analyses and one
    // translation used 3 of those 4, and the repeated key used none, so 1 is still reserved.
    EXPECT_EQ(*c.account(), (EtatDuCompte{compte.email, 21, 1}));
    const auto fermeture = c.closeBatch(id, u"terminé"_s);
    ASSERT_TRUE(fermeture.aUneValeur());
    // The one unused credit is released, which takes the balance from 21 to 22.
    EXPECT_EQ(*fermeture, (PVClient::Liberation{1, 22}));
    EXPECT_EQ(*c.account(), (EtatDuCompte{compte.email, 22, 0}));

    // The key is new on purpose: one already used could be answered from what the batch kept
    // instead of meeting the closed batch.
    const PVError ferme = c.analyze(id, id + u":3"_s, image, u"image/jpeg"_s, contexte(u"fr"_s)).echec();
    EXPECT_EQ(ferme.code(), u"lot_ferme"_s);
    EXPECT_EQ(ferme.errorDescription(), u"Ce lot n'est plus ouvert sur le service. Relancez l'analyse."_s);
    // A closed batch ends this analysis without being a reason to stop the whole run.
    EXPECT_FALSE(ferme.fatalMessage());
}

TEST_F(AClientOfTheStandIn, keepsManyAnalysesOfOneBatchInFlightAtOnce)
{
    constexpr int photos = 30;
    // As many credits as photos, so the account has nothing to spare: one photo charged twice
    // would show in the final counts.
    const Compte compte = ouvrirUnCompte(photos);
    const PVClient c = client(compte.jeton);
    const auto lot = c.openBatch(photos);
    ASSERT_TRUE(lot.aUneValeur());
    const QString id = lot->id;

    // Declared after the client and the identifier that the tasks refer to, so it is destroyed
    // before them. The future of a std::async task waits for that task when destroyed, which keeps
    // those references valid even if an assertion leaves the test early.
    std::vector<std::future<Resultat<TravailDuService, PVError>>> analyses;
    for (int i = 0; i < photos; ++i) {
        // The explicit launch policy gives each analysis its own thread. The default one may put
        // the work off until `get`, and the calls would then run one after the other. `i` is
        // captured by value because the loop goes on changing it.
        analyses.push_back(std::async(std::launch::async, [&c, &id, i] {
            return c.analyze(
                id, u"%1:%2"_s.arg(id).arg(i), image + QByteArray::number(i), u"image/jpeg"_s, contexte(u"de"_s));
        }));
    }
    qint64 factures = 0;
    for (auto& analyse : analyses) {
        const auto travail = analyse.get();
        ASSERT_TRUE(travail.aUneValeur()) << travail.echec().errorDescription().toStdString();
        EXPECT_TRUE(travail->fields.value(u"title").isString());
        factures += travail->creditsCharged;
    }
    EXPECT_EQ(factures, photos);
    // The 30 reserved credits were used up by the 30 photos, so closing releases nothing and the
    // balance is 0.
    EXPECT_EQ(*c.closeBatch(id, u"terminé"_s), (PVClient::Liberation{0, 0}));
}

TEST_F(AClientOfTheStandIn, signsInWithTheEmailedCodeAndReportsWhatBecameOfTheReferralCode)
{
    const Compte parrain = ouvrirUnCompte();
    const struct {
        const char* nom;
        // Decides whether the address belongs to an account before the sign-in, since a referral
        // code is accepted only when the sign-in creates the account.
        bool compteExistant;
        QString codeDeParrainage;
        // Empty when no code was sent. Otherwise it says whether the code was accepted and, if
        // not, gives the error code that explains why.
        std::optional<IssueDeConnexion::Parrainage> attendu;
        QString phrase; // the wording of a refused code
    } cas[] = {
        {"without a code", false, QString(), std::nullopt, QString()},
        {"a friend's code on a new account", false, parrain.codeDeParrainage, IssueDeConnexion::Parrainage{true, {}},
            QString()},
        {"an unknown code", false, u"PV-ZZZZZZ"_s, IssueDeConnexion::Parrainage{false, u"code_inconnu"_s},
            u"Ce code de parrainage n'existe pas : il n'a pas été pris en compte. Vérifiez-le auprès de votre parrain."_s},
        {"a code on an existing account", true, parrain.codeDeParrainage,
            IssueDeConnexion::Parrainage{false, u"compte_ancien"_s},
            u"Le parrainage ne fonctionne qu'à la création du compte : ce code n'a pas été pris en compte."_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The existing account holds 7 credits, which cannot be mistaken for the 10 that a new one
        // receives.
        const QString email = c.compteExistant ? ouvrirUnCompte(7).email : nouvelleAdresse();
        const PVClient anonyme = client();
        ASSERT_TRUE(anonyme.requestCode(email).aUneValeur());

        // A wrong attempt comes first. It must be refused without using up the emailed code, which
        // the next call still signs in with.
        const PVError mauvais = anonyme.verify(email, u"abcdef"_s, u"Poste"_s, {}).echec();
        EXPECT_EQ(mauvais.code(), u"code_invalide"_s);
        EXPECT_EQ(mauvais.errorDescription(), u"Code incorrect ou expiré. Demandez-en un nouveau."_s);

        const auto issue = anonyme.verify(email, dernierCode(email), u"Poste"_s, c.codeDeParrainage);
        ASSERT_TRUE(issue.aUneValeur()) << issue.echec().errorDescription().toStdString();
        EXPECT_EQ(issue->email, email);
        // An accepted referral code does not change this figure: the new account starts with 10
        // credits with or without it.
        EXPECT_EQ(issue->credits, c.compteExistant ? 7 : 10);
        EXPECT_EQ(issue->parrainage, c.attendu);
        if (c.attendu && c.attendu->erreur) {
            // A refused referral code does not fail the sign-in, so there is no error to read the
            // sentence from. It is looked up from the code carried by the successful reply, with
            // 400 as its status.
            EXPECT_EQ(PVError::messageForCode(400, *c.attendu->erreur, {}), c.phrase);
        }
        EXPECT_EQ(client(issue->token).account()->email, email);
    }
    // The code of this account was sent twice, but only the sign-in that created an account
    // counts.
    EXPECT_EQ(client(parrain.jeton).referral()->filleuls, 1);
}

TEST_F(AClientOfTheStandIn, readsTheRefusalsOfTheStandInAsTheirSentencesAndStopsARunOnlyForTheFatalOnes)
{
    const struct {
        const char* nom;
        // Provokes the refusal on a fresh account of 25 credits and returns the error. Steps that
        // have to succeed first are done inside it.
        std::function<PVError(const Compte&)> refus;
        const char* code;
        int statut;
        QString phrase;
        bool fatale;
    } cas[] = {
        {"an address that is not one", [](const Compte&) { return client().requestCode(u"pas-une-adresse"_s).echec(); },
            "email_invalide", 400, u"Adresse électronique invalide."_s, false},
        {"a sixth code within the quarter of an hour",
            [](const Compte& compte) {
                // The first five requests are accepted and the sixth is refused. The address is
                // new for this row, so the requests of the other rows do not add to its count.
                for (int i = 0; i < 5; ++i)
                    EXPECT_TRUE(client().requestCode(compte.email).aUneValeur());
                return client().requestCode(compte.email).echec();
            },
            "trop_de_demandes", 429, u"Trop de demandes. Réessayez dans quelques minutes."_s, false},
        {"a provider code the stand-in never gave",
            [](const Compte&) {
                return client().exchange(FournisseurDeConnexion::apple, u"inconnu"_s, verificateur).echec();
            },
            "apple_requete", 400, u"La connexion avec Apple a expiré. Recommencez."_s, false},
        {"a help message of two words",
            [](const Compte& compte) {
                return client().support({compte.email, u"Aide"_s, u"Ça plante"_s, {}, std::nullopt}).echec();
            },
            "message_trop_court", 400, u"Décrivez le problème en quelques mots."_s, false},
        {"an attachment over 4 MB",
            [](const Compte& compte) {
                // 4 × 1024 × 1024 + 1 is 4,194,305 bytes, a single byte over the limit.
                const MessageDAide message{compte.email, u"Aide"_s, u"Voici l'original qui ne s'ouvre pas."_s, {},
                    MessageDAide::Piece{u"original.jpg"_s, QByteArray(4 * 1024 * 1024 + 1, 'x')}};
                return client(compte.jeton).support(message).echec();
            },
            "piece_trop_lourde", 413, u"La pièce jointe dépasse 4 Mo. Envoyez une capture plutôt qu'un original."_s,
            false},
        {"a token signed out",
            [](const Compte& compte) {
                // The token was valid until this call. Using it again is what makes the service
                // answer that the session has expired.
                EXPECT_TRUE(client(compte.jeton).signOut().aUneValeur());
                return client(compte.jeton).account().echec();
            },
            "jeton_invalide", 401, u"Votre session a expiré. Reconnectez-vous depuis les réglages."_s, true},
        {"a suspended account",
            [](const Compte& compte) {
                // The account is suspended after its token was issued, so the refusal concerns the
                // account and not the session.
                EXPECT_EQ(
                    standIn->envoyer("POST", u"test/accounts"_s, {{u"email"_s, compte.email}, {u"suspended"_s, true}})
                        .statut,
                    200);
                return client(compte.jeton).openBatch(1).echec();
            },
            "compte_suspendu", 403,
            u"Ce compte est suspendu. Pour demander son déblocage, écrivez-nous depuis « Besoin d'aide ? », en bas de la colonne de gauche."_s,
            true},
        {"a batch the account does not hold",
            [](const Compte& compte) { return client(compte.jeton).closeBatch(u"inconnu"_s, u"annulé"_s).echec(); },
            "lot_introuvable", 404, u"Ce lot n'est plus ouvert sur le service. Relancez l'analyse."_s, false},
        {"a photo more than the batch reserved",
            [](const Compte& compte) {
                const PVClient c = client(compte.jeton);
                const QString lot = c.openBatch(1)->id;
                EXPECT_TRUE(c.analyze(lot, u"1"_s, image, u"image/jpeg"_s, contexte(u"es"_s)).aUneValeur());
                // A second key is needed here: sending "1" again would be answered from what the
                // batch kept and would not touch the used-up reservation.
                return c.analyze(lot, u"2"_s, image, u"image/jpeg"_s, contexte(u"es"_s)).echec();
            },
            "reservation_epuisee", 409, u"Ce lot n'est plus ouvert sur le service. Relancez l'analyse."_s, false},
        {"a language the service does not write",
            [](const Compte& compte) {
                const PVClient c = client(compte.jeton);
                // The batch opens normally, since the language is first sent with the photo. This
                // refusal is fatal because the other photos of the run would meet it too.
                return c.analyze(c.openBatch(1)->id, u"1"_s, image, u"image/jpeg"_s, contexte(u"pt"_s)).echec();
            },
            "langue_inconnue", 400,
            u"Le service ne sait pas encore rédiger dans cette langue : choisissez-en une autre."_s, true},
        {"more keywords than the service writes",
            [](const Compte& compte) {
                const PVClient c = client(compte.jeton);
                // 81 keywords is one over the 80 accepted, while the caption length of 200 stays
                // within bounds, so the keywords alone cause the refusal.
                return c.analyze(c.openBatch(1)->id, u"1"_s, image, u"image/jpeg"_s, contexte(u"fr"_s, 200, 81))
                    .echec();
            },
            "requete_invalide", 400,
            u"Le service a refusé cette photo : un de ses champs dépasse ce qu'il accepte (80 mots-clés, 2 500 caractères de légende, 300 de titre)."_s,
            false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const PVError erreur = c.refus(ouvrirUnCompte(25));
        EXPECT_EQ(erreur.cas(), PVError::Cas::http);
        EXPECT_EQ(erreur.code(), QLatin1String(c.code));
        EXPECT_EQ(erreur.status(), c.statut);
        EXPECT_EQ(erreur.errorDescription(), c.phrase);
        // A fatal refusal repeats its sentence as the message that stops the run; the others have
        // no such message.
        EXPECT_EQ(erreur.fatalMessage(), c.fatale ? std::optional(c.phrase) : std::nullopt);
    }

    // A balance too small for the batch carries the counts instead of a message.
    const PVError solde = client(ouvrirUnCompte(2).jeton).openBatch(5).echec();
    // The needed credits come first and the available ones second. The balance also has two
    // wordings: a short one for the error itself, and a longer one, with the way out, for the
    // message that stops the run.
    EXPECT_EQ(solde, PVError::insufficientCredits(5, 2));
    EXPECT_EQ(solde.errorDescription(), u"Il faut 5 crédits, il en reste 2."_s);
    EXPECT_EQ(solde.fatalMessage(),
        u"Crédits insuffisants : il en faut 5, il en reste 2. Rechargez votre compte depuis les réglages."_s);
}
