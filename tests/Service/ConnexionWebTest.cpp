// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ConnexionWeb.h"
#include "Service/PVClient.h"
#include "support/AffichageQt.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ConnexionWeb;

namespace {

// Checks the pieces of the web sign-in one by one, with plain values in place of a browser. They
// follow the order of a real sign-in: a verifier and the challenge derived from it, the start
// address that carries the challenge, then the callback address that brings back a code or an
// error.
TEST(TheWebSignIn, makesAFreshS256ProofOfFortyThreeUrlSafeCharacters)
{
    // RFC 7636, appendix B.
    EXPECT_EQ(PaireDePreuve::challengeDe(u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_s),
        u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s);
    // A SHA-256 digest has 256 bits; at 6 bits per character that takes 43 characters of unpadded
    // base64url. The verifier is held to the same form.
    const QRegularExpression forme(u"^[A-Za-z0-9_-]{43}$"_s);
    const PaireDePreuve premiere = PaireDePreuve::nouvelle();
    const PaireDePreuve seconde = PaireDePreuve::nouvelle();
    for (const auto& paire : {premiere, seconde}) {
        EXPECT_TRUE(forme.match(paire.verifier).hasMatch()) << paire.verifier.toStdString();
        EXPECT_EQ(paire.challenge, PaireDePreuve::challengeDe(paire.verifier));
        EXPECT_TRUE(forme.match(paire.challenge).hasMatch());
    }
    // A constant verifier would pass the checks above, so two pairs are compared.
    EXPECT_NE(premiere.verifier, seconde.verifier);
}

TEST(TheWebSignIn, buildsTheStartAddressWithTheReferralCodeOnlyWhenOneIsLeftAfterTrimming)
{
    const PVClient client{QUrl(u"https://service.example.org/api"_s), std::nullopt, {}};
    // The referral is only white space here, so the parameter must be left out rather than sent
    // empty. The path of the base address, /api, must stay in front of the route.
    const QUrl sans = adresseDeDepart(client, FournisseurDeConnexion::apple, u"DEFI"_s, u"Atelier & Co+"_s, u" \n "_s);
    EXPECT_EQ(sans.path(), u"/api/v1/auth/apple/start"_s);
    const QUrlQuery requete(sans);
    EXPECT_EQ(requete.queryItemValue(u"challenge"_s), u"DEFI"_s);
    // An unescaped & would end the value after "Atelier ", so getting the whole name back shows it
    // was encoded.
    EXPECT_EQ(requete.queryItemValue(u"device"_s, QUrl::FullyDecoded), u"Atelier & Co+"_s);
    EXPECT_FALSE(requete.hasQueryItem(u"referral"_s));

    const QUrl avec = adresseDeDepart(client, FournisseurDeConnexion::google, u"D"_s, u"Poste"_s, u"  PV-AMI1 "_s);
    EXPECT_EQ(avec.path(), u"/api/v1/auth/google/start"_s);
    EXPECT_EQ(QUrlQuery(avec).queryItemValue(u"referral"_s), u"PV-AMI1"_s);
}

TEST(TheWebSignIn, readsTheCodeOrTheErrorOfTheCallbackAddress)
{
    const QString autreGoogle = u"Google n'a pas pu confirmer la connexion. Réessayez."_s;
    const QString autreApple = u"Apple n'a pas pu confirmer la connexion. Réessayez."_s;
    // Each case expects either a code or an error. An error with a value wins over a code, and so
    // does an empty one ("error="), which gives the general message; a bare "error" without an
    // equals sign is ignored. Of two codes the first is taken, decoded: "a%2Bb" gives "a+b". A
    // missing code, or a bare "code", is a bad response. What stands between the scheme and the
    // query plays no part.
    const struct {
        QString retour;
        FournisseurDeConnexion fournisseur;
        std::optional<QString> code;
        std::optional<PVError> erreur;
    } cas[] = {
        {u"pictavo://connexion?code=abc"_s, FournisseurDeConnexion::google, u"abc"_s, std::nullopt},
        {u"pictavo:x?code=a%2Bb&code=z"_s, FournisseurDeConnexion::apple, u"a+b"_s, std::nullopt},
        {u"pictavo://connexion?error=annule"_s, FournisseurDeConnexion::apple, std::nullopt, PVError::cancelled()},
        {u"pictavo://c?error=adresse"_s, FournisseurDeConnexion::google, std::nullopt,
            PVError::message(u"Cette adresse Google n'est pas vérifiée. Utilisez le code par courriel."_s)},
        {u"pictavo://c?error=adresse"_s, FournisseurDeConnexion::apple, std::nullopt,
            PVError::message(u"Apple n'a pas transmis d'adresse vérifiée. Utilisez le code par courriel."_s)},
        {u"pictavo://c?error=expire"_s, FournisseurDeConnexion::apple, std::nullopt,
            PVError::message(u"La connexion avec Apple a expiré. Recommencez."_s)},
        {u"pictavo://c?code=abc&error=code"_s, FournisseurDeConnexion::google, std::nullopt,
            PVError::message(autreGoogle)},
        {u"pictavo://c?error=&code=abc"_s, FournisseurDeConnexion::apple, std::nullopt, PVError::message(autreApple)},
        {u"pictavo://c?error&code=abc"_s, FournisseurDeConnexion::google, u"abc"_s, std::nullopt},
        {u"pictavo://connexion"_s, FournisseurDeConnexion::google, std::nullopt, PVError::badResponse()},
        {u"pictavo://c?code"_s, FournisseurDeConnexion::google, std::nullopt, PVError::badResponse()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.retour.toStdString());
        const auto lu = codeDuRetour(QUrl(c.retour), c.fournisseur);
        // Stops here on a mismatch, because the lines below read the value or the error, whichever
        // the case expects.
        ASSERT_EQ(lu.aUneValeur(), c.code.has_value());
        if (c.code)
            EXPECT_EQ(*lu, *c.code);
        else
            EXPECT_EQ(lu.echec(), *c.erreur);
    }
}

} // namespace
