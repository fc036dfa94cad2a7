// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompteDeTest.h"

#include "Service/JetonDeSession.h"
#include "support/AffichageQt.h"
#include "support/Ecoute.h"

using namespace Qt::StringLiterals;

namespace {

const QString sessionExpiree = u"Votre session a expiré, reconnectez-vous."_s;
const QString codeRefuse = u"Code incorrect ou expiré. Demandez-en un nouveau."_s;

TEST_F(AnAccount, startsFromTheKeychainAndTheCacheBeforeTheServiceAnswers)
{
    // The token and the cache count separately: a token alone means signed in, with an empty
    // address and 0 credits, while a cached address and its 12 credits are shown even though the
    // account is signed out.
    const struct {
        std::optional<QString> jeton;
        std::optional<QString> email;
        bool connecte;
        QString emailAttendu;
        qint64 creditsAttendus;
    } cas[] = {
        {u"jeton"_s, std::nullopt, true, {}, 0},
        {std::nullopt, u"a@example.org"_s, false, u"a@example.org"_s, 12},
    };
    for (const auto& c : cas) {
        // The previous row's account goes before the stores change, so that the first compte()
        // below starts from this row's values alone.
        compte_.reset();
        defaults.remove(u"accountEmail"_s);
        defaults.remove(u"accountCredits"_s);
        deleteSessionToken(trousseau);
        if (c.jeton)
            saveSessionToken(*c.jeton, trousseau);
        if (c.email) {
            defaults.set(u"accountEmail"_s, *c.email);
            defaults.set(u"accountCredits"_s, 12);
        }
        EXPECT_EQ(compte().isSignedIn(), c.connecte);
        EXPECT_EQ(compte().token(), c.jeton);
        EXPECT_EQ(compte().email(), c.emailAttendu);
        EXPECT_EQ(compte().credits(), c.creditsAttendus);
    }
}

TEST_F(AnAccount, signsInWithTheCodeSentByEmailAfterAWrongAndAReplacedCode)
{
    const QString email = u"code@example.org"_s;
    QSignalSpy sessions(&compte(), &PVAccount::sessionOuverte);

    attendre(compte().requestCode(u"  "_s + email + u"\n"_s, u" PV-INCONNU "_s));
    EXPECT_TRUE(compte().awaitingCode());
    // The account keeps the trimmed address and referral code itself, because verifyCode is given
    // nothing but the code.
    EXPECT_EQ(compte().pendingEmail(), email);
    EXPECT_EQ(compte().pendingParrainage(), u"PV-INCONNU"_s);
    EXPECT_FALSE(compte().isWorking());
    const QString premier = dernierCode(email);

    // A second request replaces the first code, which the service then refuses like a wrong one.
    attendre(compte().requestCode(email, u" PV-INCONNU "_s));
    const QString second = dernierCode(email);
    // Should both requests yield the same code, the first would be accepted, so 000000 takes its
    // place as the refused one. A refusal leaves the account awaiting a code: the right one can
    // still be entered without a new request.
    for (const QString& refuse : {premier == second ? u"000000"_s : premier, u"abc"_s}) {
        attendre(compte().verifyCode(refuse));
        EXPECT_EQ(compte().lastError(), codeRefuse);
        EXPECT_TRUE(compte().awaitingCode());
        EXPECT_FALSE(compte().isSignedIn());
    }

    attendre(compte().verifyCode(second));
    EXPECT_TRUE(compte().isSignedIn());
    EXPECT_EQ(compte().lastError(), std::nullopt);
    EXPECT_EQ(compte().email(), email);
    EXPECT_FALSE(compte().awaitingCode());
    EXPECT_EQ(compte().pendingEmail(), QString());
    EXPECT_EQ(compte().pendingParrainage(), QString());
    // The spy was set before the refused codes, so a count of 1 also shows that neither of them
    // announced a session.
    EXPECT_EQ(sessions.count(), 1);
    ASSERT_TRUE(compte().token());
    EXPECT_EQ(readSessionToken(trousseau), compte().token());
    EXPECT_EQ(defaults.string(u"accountEmail"_s), email);
    EXPECT_EQ(compte().bilanParrainage(),
        (PVAccount::Bilan{
            u"Ce code de parrainage n'existe pas : il n'a pas été pris en compte. Vérifiez-le auprès de votre parrain."_s,
            false}));

    // The address went untrimmed with the request of a code, trimmed with its verification.
    QStringList emails;
    // The journal holds each body as text, which is parsed again here. The paths under v1/auth/
    // are kept in the order they were sent, so the first address is that of a code request and the
    // last that of a verification.
    for (const auto& requete : journal()) {
        const QJsonObject corps
            = QJsonDocument::fromJson(requete.toObject().value(u"body").toString().toUtf8()).object();
        if (requete.toObject().value(u"path").toString().startsWith(u"v1/auth/"))
            emails.append(corps.value(u"email").toString());
    }
    EXPECT_EQ(emails.first(), u"  "_s + email + u"\n"_s);
    EXPECT_EQ(emails.last(), email);
}

TEST_F(AnAccount, showsTheReferralDiscountTheServiceGaveAtSignUp)
{
    const QString code = preparerCompte(u"parrain@example.org"_s, 0, false).value(u"referralCode").toString();
    const QString email = u"filleul@example.org"_s;
    attendre(compte().requestCode(email, code));
    attendre(compte().verifyCode(dernierCode(email)));
    // The outcome of the referral stays readable after the sign-in; the flag beside the text is
    // true for a discount granted, and false for the unknown code of the test above.
    EXPECT_EQ(compte().bilanParrainage(),
        (PVAccount::Bilan{u"Parrainage enregistré : −20 % sur votre premier pack de crédits."_s, true}));

    // The percentage shown is the service's, not a constant of ours.
    attendre(
        compte().ouvrirSession(IssueDeConnexion{u"t"_s, email, 3, IssueDeConnexion::Parrainage{true, std::nullopt, 15}}));
    EXPECT_EQ(compte().bilanParrainage()->texte, u"Parrainage enregistré : −15 % sur votre premier pack de crédits."_s);
}

TEST_F(AnAccount, reportsAKeychainThatRefusesTheTokenAndKeepsTheSessionInMemoryOnly)
{
    // The refusal has to be in place before ouvrirSession, which is where the token is saved. The
    // failed save does not undo the sign-in; it is only reported in lastError.
    trousseau.programmerEchec(ErreurDeTrousseau{ErreurDeTrousseau::Cause::verrouille, {}});
    attendre(compte().ouvrirSession(IssueDeConnexion{u"jeton-garde"_s, u"t@example.org"_s, 4, std::nullopt}));
    EXPECT_TRUE(compte().isSignedIn());
    EXPECT_EQ(compte().token(), u"jeton-garde"_s);
    ASSERT_TRUE(compte().lastError());
    EXPECT_TRUE(compte().lastError()->contains(u"verrouillé"_s)) << compte().lastError()->toStdString();
    // Nothing of the token reached the defaults file (written apart from the main thread).
    defaults.attendreLesEcritures();
    QFile fichier(defaults.chemin());
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // The file is searched as raw bytes, so the token would be found under whatever key it had
    // been written.
    EXPECT_FALSE(fichier.readAll().contains("jeton-garde"));
}

// A keychain that keeps the stored session locked does not sign the account out: it waits for the
// keychain, and an unlock finds the session and reads the account.
TEST_F(AnAccount, waitsForALockedKeychainAndFindsTheSessionOnceItIsUnlocked)
{
    const QString email = u"verrou@example.org"_s;
    saveSessionToken(preparerCompte(email, 7, true).value(u"token"_s).toString(), trousseau);
    // The argument tells how an unlock will end, not whether the keychain is locked: with true the
    // prompt is dismissed, with false the unlock succeeds. The token is saved before this call,
    // and the account is made after it, so it starts with a session that it cannot read yet.
    trousseau.verrouiller(true);
    EXPECT_FALSE(compte().isSignedIn());
    EXPECT_TRUE(compte().trousseauVerrouille());
    QSignalSpy sessions(&compte(), &PVAccount::sessionOuverte);

    // The prompt dismissed: still waiting, with nothing more to say than that.
    attendre(compte().deverrouillerLeTrousseau());
    EXPECT_EQ(trousseau.deverrouillagesDemandes(), 1);
    EXPECT_TRUE(compte().trousseauVerrouille());
    EXPECT_FALSE(compte().isSignedIn());
    EXPECT_FALSE(compte().isWorking());
    EXPECT_EQ(compte().lastError(), std::nullopt);

    // Another refusal is said.
    trousseau.programmerEchec(ErreurDeTrousseau{ErreurDeTrousseau::Cause::autre, u"refus"_s});
    attendre(compte().deverrouillerLeTrousseau());
    EXPECT_TRUE(compte().trousseauVerrouille());
    EXPECT_EQ(compte().lastError(), u"Le trousseau de clés a refusé l'opération : refus"_s);
    // Clears the programmed refusal, so that the next unlock depends on the lock alone.
    trousseau.programmerEchec(std::nullopt);

    // This does not open the keychain by itself: the account is signed in only after the
    // deverrouillerLeTrousseau() that follows.
    trousseau.verrouiller(false);
    attendre(compte().deverrouillerLeTrousseau());
    EXPECT_FALSE(compte().trousseauVerrouille());
    EXPECT_TRUE(compte().isSignedIn());
    EXPECT_EQ(compte().email(), email);
    // Nothing here put the 7 credits in the defaults, so they can only come from a reading of the
    // account at the service.
    EXPECT_EQ(compte().credits(), 7);
    EXPECT_EQ(compte().lastError(), std::nullopt);
    EXPECT_EQ(sessions.count(), 1);

    // Unlocked without a stored session: signed out, and no longer waiting.
    compte_.reset();
    deleteSessionToken(trousseau);
    trousseau.verrouiller(false);
    // With the keychain locked, the account cannot know that no token is stored, so it reports the
    // lock first; only the unlock settles that it is signed out.
    EXPECT_TRUE(compte().trousseauVerrouille());
    attendre(compte().deverrouillerLeTrousseau());
    EXPECT_FALSE(compte().trousseauVerrouille());
    EXPECT_FALSE(compte().isSignedIn());
}

TEST_F(AnAccount, refreshReadsTheAccountAndSignsOutLocallyOnlyWhenTheTokenIsRefused)
{
    const QString email = u"lecture@example.org"_s;
    saveSessionToken(preparerCompte(email, 42, true).value(u"token").toString(), trousseau);
    attendre(compte().refresh());
    EXPECT_EQ(compte().email(), email);
    EXPECT_EQ(compte().credits(), 42);
    EXPECT_EQ(defaults.integer(u"accountCredits"_s), 42);

    // A 500 says nothing about the token, so the session stays and only the error is shown.
    programmerPanne(u"GET"_s, u"v1/account"_s, 500, u"erreur_interne"_s);
    attendre(compte().refresh());
    EXPECT_TRUE(compte().isSignedIn());
    EXPECT_EQ(compte().lastError(), u"Le service n'a pas répondu correctement. Réessayez dans un moment."_s);

    // A 401 does condemn the token, which leaves both memory and keychain. The address and the 42
    // credits stay, unlike after signOut(), which empties them.
    programmerPanne(u"GET"_s, u"v1/account"_s, 401, u"jeton_invalide"_s);
    attendre(compte().refresh());
    EXPECT_FALSE(compte().isSignedIn());
    EXPECT_EQ(compte().token(), std::nullopt);
    EXPECT_EQ(readSessionToken(trousseau), std::nullopt);
    EXPECT_EQ(compte().lastError(), sessionExpiree);
    EXPECT_EQ(compte().email(), email);
    EXPECT_EQ(compte().credits(), 42);
    EXPECT_EQ(defaults.string(u"accountEmail"_s), email);

    // Empties the journal, so that it shows only what the next refresh sends: without a token,
    // nothing.
    controler("DELETE", "/test/requests");
    attendre(compte().refresh());
    EXPECT_TRUE(requetes().isEmpty());
}

TEST_F(AnAccount, readsTheAccountAgainAfterTheHeldBatchesWereTakenUp)
{
    const QString email = u"lots@example.org"_s;
    saveSessionToken(preparerCompte(email, 10, true).value(u"token").toString(), trousseau);
    int reprises = 0;
    // The first function says that there are held batches, the second takes them up, here by
    // raising the account at the service from 10 to 15 credits. A single reading made before that
    // would leave 10 on show; refresh therefore awaits the recovery and reads again, hence two
    // GETs and 15 credits.
    compte().setLotsRetenus({[] { return true; },
        [&]() -> QCoro::Task<void> {
            ++reprises;
            preparerCompte(email, 15, false); // the recovery gave credits back
            co_return;
        }});
    attendre(compte().refresh());
    EXPECT_EQ(reprises, 1);
    EXPECT_EQ(compte().credits(), 15);
    EXPECT_EQ(requetes(), (QStringList{u"GET v1/account"_s, u"GET v1/account"_s}));
}

TEST_F(AnAccount, signsOutEvenWithoutAConnectionAndKeepsTheOffer)
{
    saveSessionToken(preparerCompte(u"sortie@example.org"_s, 5, true).value(u"token").toString(), trousseau);
    attendre(compte().refresh());
    // The offer is read while the service can still be reached, so that creditsOfferts has a value
    // whose survival can be checked after the sign-out.
    EXPECT_FALSE(attendre(compte().chargerPacks()).isEmpty());

    adresse = QUrl(u"https://127.0.0.1:1"_s); // nothing listens there
    attendre(compte().signOut());
    EXPECT_FALSE(compte().isSignedIn());
    EXPECT_EQ(readSessionToken(trousseau), std::nullopt);
    EXPECT_EQ(compte().email(), QString());
    EXPECT_EQ(compte().credits(), 0);
    EXPECT_EQ(defaults.string(u"accountEmail"_s), QString());
    EXPECT_EQ(defaults.integer(u"accountCredits"_s), 0);
    // The sign-out request cannot get through, yet no error is shown: the local session is gone in
    // any case.
    EXPECT_EQ(compte().lastError(), std::nullopt);
    EXPECT_TRUE(compte().creditsOfferts().has_value());
}

TEST_F(AnAccount, signsOutAtTheServiceToo)
{
    const QString jeton = preparerCompte(u"sortie2@example.org"_s, 5, true).value(u"token").toString();
    saveSessionToken(jeton, trousseau);
    attendre(compte().signOut());
    EXPECT_EQ(requetes(), QStringList{u"POST v1/auth/signout"_s});
    // The token no longer opens the account.
    saveSessionToken(jeton, trousseau);
    // A new account starts from the token just put back, so refresh sends it to the service. The
    // expired-session message then shows that the service itself had withdrawn it, not only this
    // computer.
    compte_.reset();
    attendre(compte().refresh());
    EXPECT_EQ(compte().lastError(), sessionExpiree);
}

TEST_F(AnAccount, retriesAnOfferWithoutPackOnceAndAppliesTheSecondOneWhateverItHolds)
{
    // The reply without packs is programmed for two requests. The first makes chargerPacks ask
    // once more; the second is applied although it has no pack either, which gives 99 welcome
    // credits after 2 requests and not an endless retry.
    controler("POST", "/test/failures",
        {{u"path"_s, u"v1/packs"_s}, {u"body"_s, uR"({"packs":[],"welcomeCredits":99})"_s}, {u"times"_s, 2}});
    EXPECT_TRUE(attendre(compte().chargerPacks()).isEmpty());
    EXPECT_EQ(compte().creditsOfferts(), 99);
    EXPECT_EQ(requetes().size(), 2);

    controler("DELETE", "/test/requests");
    // The two programmed replies are used up, so this reading gets packs at once and needs only 1
    // request.
    const auto packs = attendre(compte().chargerPacks());
    EXPECT_FALSE(packs.isEmpty());
    EXPECT_EQ(requetes().size(), 1);
}

TEST_F(AnAccount, choosesTheLanguageAskedOfTheServiceFromItsOffer)
{
    // No offer read and no service: a language of its own cannot be chosen.
    adresse = QUrl(u"https://127.0.0.1:1"_s);
    // With no offer to judge by, langueUtilisable hands on the transport error, so that the caller
    // can tell an unreachable service from a language that is not offered. langueAnnoncee has only
    // yes or no to give: no for Spanish, yes for French.
    const auto sansService = attendre(compte().langueUtilisable(MetadataLanguage::espagnol));
    ASSERT_FALSE(sansService.aUneValeur());
    EXPECT_EQ(sansService.echec().cas(), PVError::Cas::transport);
    EXPECT_FALSE(attendre(compte().langueAnnoncee(MetadataLanguage::espagnol)));
    EXPECT_TRUE(attendre(compte().langueAnnoncee(MetadataLanguage::francais)));

    adresse = QUrl(standIn->adresse());
    // This offer lists English and French only, so accepting German below takes a new reading from
    // the service.
    compte().appliquerOffre(Offre{{}, 0, false, false, {MetadataLanguage::anglais, MetadataLanguage::francais}, {}});
    controler("POST", "/test/failures",
        {{u"path"_s, u"v1/packs"_s}, {u"body"_s, uR"({"packs":[],"metadataLanguages":["de"]})"_s}});
    const auto allemand = attendre(compte().langueUtilisable(MetadataLanguage::allemand));
    ASSERT_TRUE(allemand.aUneValeur());
    EXPECT_EQ(*allemand, MetadataLanguage::allemand);

    // This time an offer has already been read. When the new reading fails, Chinese is replaced by
    // English and no error is returned, unlike at the start of the test, where there was no offer
    // at all.
    programmerPanne(u"GET"_s, u"v1/packs"_s, 503, u"indisponible"_s);
    const auto chinois = attendre(compte().langueUtilisable(MetadataLanguage::chinois));
    ASSERT_TRUE(chinois.aUneValeur());
    EXPECT_EQ(*chinois, MetadataLanguage::anglais);
}

TEST_F(AnAccount, notifiesObserversOnlyOfRealChangesExceptForTheReferralOutcome)
{
    Ecoute credits([&] { (void)compte().credits(); });
    Ecoute bilan([&] { (void)compte().bilanParrainage(); });
    compte().setCredits(5);
    compte().setCredits(5);
    const IssueDeConnexion issue{
        u"t"_s, u"o@example.org"_s, 5, IssueDeConnexion::Parrainage{false, u"compte_ancien"_s, 20}};
    // Both sessions bring the 5 credits already set, so the credits changed once in all, at the
    // first setCredits(5). The referral outcome is the same both times too, but each sign-in
    // announces it, hence 2 changes.
    attendre(compte().ouvrirSession(issue));
    attendre(compte().ouvrirSession(issue));
    EXPECT_EQ(credits.changements, 1);
    EXPECT_EQ(bilan.changements, 2);
}

TEST_F(AnAccount, readsItsReferralFactsAndPurchasesAndRefusesAPaymentPageThatIsNotWeb)
{
    attendre(compte().chargerParrainage());
    EXPECT_EQ(compte().parrainage(), std::nullopt);
    EXPECT_TRUE(requetes().isEmpty());

    const QString email = u"achats@example.org"_s;
    const QJsonObject prepare = preparerCompte(email, 0, true);
    saveSessionToken(prepare.value(u"token").toString(), trousseau);
    // The account used so far started without a token; a new one is needed to pick up the token
    // just saved.
    compte_.reset();
    Ecoute parrainage([&] { (void)compte().parrainage(); });
    attendre(compte().chargerParrainage());
    attendre(compte().chargerParrainage());
    ASSERT_TRUE(compte().parrainage());
    EXPECT_EQ(compte().parrainage()->code, prepare.value(u"referralCode").toString());
    // Loading the same facts a second time must not notify the observer again.
    EXPECT_EQ(parrainage.changements, 1);

    const auto packs = attendre(compte().chargerPacks());
    ASSERT_FALSE(packs.isEmpty());
    const auto page = attendre(compte().checkout(packs.first().id));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->scheme(), u"https"_s);
    EXPECT_EQ(compte().lastError(), std::nullopt);

    // The rule is on the kind of address, not on encryption: file and javascript are refused,
    // plain http is let through. The javascript row needs the x delimiter because its text
    // contains a parenthesis followed by a quote, which would end an ordinary raw string.
    const struct {
        QString corps;
        bool refusee;
    } cas[] = {
        {uR"({"url":"file:///etc/passwd"})"_s, true},
        {uR"x({"url":"javascript:alert(1)"})x"_s, true},
        {uR"({"url":"http://paiement.example.org/p"})"_s, false},
    };
    for (const auto& c : cas) {
        // Leaves no error from the row before, which could be mistaken for this row's: the http
        // row expects none, right after a refusal.
        compte().revenirALAdresse();
        controler("POST", "/test/failures", {{u"path"_s, u"v1/checkout"_s}, {u"body"_s, c.corps}});
        const auto adresseRecue = attendre(compte().checkout(packs.first().id));
        EXPECT_EQ(adresseRecue.has_value(), !c.refusee) << c.corps.toStdString();
        EXPECT_EQ(compte().lastError().has_value(), c.refusee)
            << c.corps.toStdString() << " " << compte().lastError().value_or(QString()).toStdString();
    }

    programmerPanne(u"POST"_s, u"v1/checkout"_s, 404, u"pack_introuvable"_s);
    EXPECT_EQ(attendre(compte().checkout(u"inconnu"_s)), std::nullopt);
    EXPECT_TRUE(compte().lastError());

    compte().revenirALAdresse();
    programmerPanne(u"GET"_s, u"v1/account/purchases"_s, 500, u"erreur_interne"_s);
    // A failed reading of the purchases gives an empty list and no error, whereas the failed
    // checkout above sets one.
    EXPECT_TRUE(attendre(compte().purchases()).isEmpty());
    EXPECT_EQ(compte().lastError(), std::nullopt);
}

TEST_F(AnAccount, revokesTheOtherComputersOnlyWhenSignedIn)
{
    EXPECT_EQ(attendre(compte().revokeOtherDevices()), std::nullopt);
    EXPECT_TRUE(requetes().isEmpty());

    const QString email = u"appareils@example.org"_s;
    // Each preparation with true opens a session on the account, so after the next line it has
    // two. The account holds the second token, and revoking the others therefore counts 1.
    preparerCompte(email, 0, true);
    saveSessionToken(preparerCompte(email, 0, true).value(u"token").toString(), trousseau);
    compte_.reset();
    EXPECT_EQ(attendre(compte().revokeOtherDevices()), 1);
    programmerPanne(u"POST"_s, u"v1/account/devices/revoke-others"_s, 500, u"erreur_interne"_s);
    // A failure gives the same empty result as being signed out; here lastError is set as well.
    EXPECT_EQ(attendre(compte().revokeOtherDevices()), std::nullopt);
    EXPECT_TRUE(compte().lastError());
}

TEST_F(AnAccount, leavesTheRepliesThatComeBackAfterItWentUnread)
{
    const QJsonObject prepare = preparerCompte(u"parti@example.org"_s, 0, true);
    saveSessionToken(prepare.value(u"token").toString(), trousseau);
    compte_.reset();
    // Each reply is held back for 300 ms, which leaves time to destroy the account while its
    // requests are still unanswered.
    for (const QString& chemin : {u"v1/account/referral"_s, u"v1/account"_s, u"v1/packs"_s}) {
        controler("POST", "/test/failures",
            {{u"method"_s, u"GET"_s}, {u"path"_s, chemin}, {u"delayMs"_s, 300}, {u"times"_s, 2}});
    }
    {
        // The tasks of a window that went away with the account: nobody awaits them any more.
        auto parrainage = compte().chargerParrainage();
        // QCoro tasks run as soon as they are called, and go on when their Task object is
        // destroyed at the closing brace, so the three requests continue with nobody awaiting
        // them.
        auto lecture = compte().refresh();
        auto offre = compte().chargerPacks();
    }
    compte_.reset();
    QElapsedTimer attente;
    attente.start();
    // The wait keeps the event loop running, without which the requests could not proceed, and
    // gives up after 60 seconds.
    while (requetes().size() < 3 && attente.elapsed() < 60'000)
        QTest::qWait(20);
    // All three requests must have arrived before the last wait. Its 800 ms exceed the 300 ms
    // delay, so the replies come back while the test still runs and a task that touched the
    // destroyed account could show itself.
    ASSERT_GE(requetes().size(), 3);
    // The replies come back to tasks whose account is gone: they end without reading it.
    QTest::qWait(800);
}

} // namespace
