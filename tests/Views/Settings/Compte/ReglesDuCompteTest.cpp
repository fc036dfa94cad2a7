// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/ReglesDuCompte.h"

#include "support/AffichageQt.h"
#include "support/SousLInterface.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Checks the rules behind the account page without building a widget: plain values go into the
// ReglesDuCompte functions and the returned text, flag or URL is compared. The first two tests
// walk a table of cases, the last two follow a few chosen values. The interface language is not an
// argument of these functions, so a SousLInterface object must be constructed before any call
// whose wording is checked.
TEST(TheAvailableCredits, takeTheSingularForCountsBelowTwoInFrenchAndForOneElsewhere)
{
    const struct {
        LangueInterface langue;
        qint64 credits;
        QString attendu;
    } cas[] = {
        {LangueInterface::francais, 0, u"crédit disponible"_s},
        {LangueInterface::francais, 1, u"crédit disponible"_s},
        {LangueInterface::francais, 2, u"crédits disponibles"_s},
        {LangueInterface::anglais, 0, u"credits available"_s},
        {LangueInterface::anglais, 1, u"credit available"_s},
        {LangueInterface::anglais, 2, u"credits available"_s},
    };
    for (const auto& c : cas) {
        // Zero is the count that separates the two rules: singular in French, plural in English.
        SousLInterface langue(c.langue);
        EXPECT_EQ(ReglesDuCompte::creditsDisponibles(c.credits), c.attendu) << c.credits;
    }
}

TEST(TheSignInButtons, areEnabledByTheRawTextWhileNoRequestRuns)
{
    const struct {
        QString texte;
        bool occupe;
        bool email;
        bool code;
    } cas[] = {
        {u""_s, false, false, false},
        {u"   "_s, false, true, false},
        {u"12345"_s, false, true, false},
        {u"123456"_s, false, true, true},
        {u"1234567"_s, false, true, true},
        {u"abcdef"_s, false, true, true},
        {u"123456"_s, true, false, false},
    };
    for (const auto& c : cas) {
        // The text is neither trimmed nor checked for digits: three spaces allow asking for a
        // code, and "abcdef" can be submitted. Submitting needs at least six characters, so
        // "12345" fails while "1234567" passes.
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(ReglesDuCompte::peutDemanderUnCode(c.texte, c.occupe), c.email);
        EXPECT_EQ(ReglesDuCompte::peutValider(c.texte, c.occupe), c.code);
    }
}

TEST(TheOtherDevicesLine, saysHowManySessionsWereClosedOrThatTheServiceDidNotAnswer)
{
    SousLInterface francais(LangueInterface::francais);
    // A missing answer is nullopt and must stay distinct from 0, which is a real answer meaning
    // that nothing was open.
    EXPECT_EQ(ReglesDuCompte::bilanAutresMac(std::nullopt), u"Le service n'a pas répondu."_s);
    EXPECT_EQ(ReglesDuCompte::bilanAutresMac(0), u"Aucune autre session n'était ouverte."_s);
    EXPECT_EQ(ReglesDuCompte::bilanAutresMac(1), u"1 session déconnectée."_s);
    EXPECT_EQ(ReglesDuCompte::bilanAutresMac(3), u"3 sessions déconnectées."_s);
    SousLInterface anglais(LangueInterface::anglais);
    EXPECT_EQ(ReglesDuCompte::bilanAutresMac(3), u"3 sessions signed out."_s);
}

TEST(TheSharedText, endsWithTheProductsAddressAndTravelsWholeInTheEmailsBody)
{
    SousLInterface francais(LangueInterface::francais);
    // The code carries characters that are special in a URL: left bare in the mailto link, "&"
    // would start another query item and "#" would begin the fragment.
    const QString texte = ReglesDuCompte::texteDePartage(u"PV-A&B#C+D"_s, 20);
    EXPECT_TRUE(texte.startsWith(u"Je légende mes photos avec l'IA grâce à Pictavo. Mon code de parrainage : "
                                 "PV-A&B#C+D, vous donne 20 % de réduction sur votre premier pack. "_s))
        << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(u" "_s + ReglesDuCompte::adresseDuSite()));
    EXPECT_TRUE(ReglesDuCompte::adresseDuSite().startsWith(u"https://"_s));

    const QUrl courriel = ReglesDuCompte::courrielDePartage(texte);
    EXPECT_EQ(courriel.scheme(), u"mailto"_s);
    EXPECT_TRUE(courriel.path().isEmpty());
    EXPECT_EQ(QUrlQuery(courriel).queryItemValue(u"body"_s, QUrl::FullyDecoded), texte);
    // A single item shows that the "&" inside the code did not split the body.
    EXPECT_EQ(QUrlQuery(courriel).queryItems().size(), 1);
}
