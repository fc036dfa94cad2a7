// SPDX-License-Identifier: GPL-3.0-or-later
// Sign-in by e-mail code, with Google or Apple, the opening of the session and the sign-out.
#include "Service/PVAccount.h"

#include "Models/Erreurs/MessageDuTrousseau.h"
#include "Models/Langues/LangueInterface.h"
#include "Service/ConnexionWeb.h"
#include "Service/JetonDeSession.h"
#include "Service/SurfaceDeConnexion.h"
#include "platform/Keychain/FileDuTrousseau.h"
#include "platform/Keychain/RangementDeSecrets.h"
#include "platform/Threads/FileSerie.h"

using namespace Qt::StringLiterals;

// Opens, restores and ends the account's session. An e-mail sign-in goes through requestCode then
// verifyCode, with the pending address and referral code kept in members between the two; a
// provider sign-in goes through signIn, which opens a surface and exchanges the returned code.
// Both end in ouvrirSession, which stores the token and fills in the account. Keychain work runs
// on the queue of fileDuTrousseau, so the coroutines that wait for it take a weak pointer to vie
// first and hand it to toujoursLa before touching members again.
QCoro::Task<void> PVAccount::requestCode(QString email, QString parrainage, std::stop_token arret)
{
    setWorking(true);
    setLastError(std::nullopt);
    auto appel = appeler([email](const PVClient& c, std::stop_token a) { return c.requestCode(email, a); }, arret);
    const auto envoi = co_await appel;
    if (envoi.aUneValeur()) {
        // Both values are stored before awaitingCode is raised, because verifyCode reads them from
        // the members and takes only the code from its caller.
        setPendingEmail(email.trimmed());
        setPendingParrainage(parrainage.trimmed());
        setAwaitingCode(true);
    } else {
        setLastError(messagePour(envoi.echec()));
    }
    setWorking(false);
}

QCoro::Task<void> PVAccount::verifyCode(QString code, std::stop_token arret)
{
    // Copied before the coroutine suspends, so the request keeps this address even if the member
    // changes while the reply is awaited.
    const QString email = pendingEmail_;
    setWorking(true);
    setLastError(std::nullopt);
    auto appel = appeler([email, code, parrainage = pendingParrainage_](const PVClient& c,
                             std::stop_token a) { return c.verify(email, code, nomDeLAppareil(), parrainage, a); },
        arret);
    const auto issue = co_await appel;
    if (issue.aUneValeur()) {
        // The referral code is dropped only once the service has accepted the sign-in; after a
        // refused code it stays, and the next attempt sends it again.
        setPendingParrainage({});
        auto ouverture = ouvrirSession(*issue);
        co_await ouverture;
    } else {
        setLastError(messagePour(issue.echec()));
    }
    setWorking(false);
}

// Takes the result by value, so the coroutine frame owns the token, address and credits across the
// wait for the keychain. A referral that was refused, or a token that could not be stored, does
// not stop the session from opening.
QCoro::Task<void> PVAccount::ouvrirSession(IssueDeConnexion issue)
{
    if (const auto& parrainage = issue.parrainage) {
        QString texte;
        if (parrainage->applique) {
            texte = formaterTraduit(
                u"Parrainage enregistré : −%d %% sur votre premier pack de crédits."_s, {parrainage->pourcentage});
        } else {
            const QString code = parrainage->erreur.value_or(QString());
            // The service's error code is looked up first; an empty text means the lookup found
            // nothing to say, and the general sentence below takes its place.
            texte = PVError::messageForCode(400, code, {});
            if (texte.isEmpty())
                texte = traduire(u"Le code de parrainage n'a pas été retenu."_s);
        }
        setBilanParrainage(Bilan{texte, parrainage->applique});
    }
    // The keyring may ask the user to create or unlock it first: the window stays live meanwhile.
    ++jetonsEnRoute;
    // The flag goes up before the write is queued, so the interface can show the wait from the
    // start.
    champs.changer(Champ::attenteDuTrousseau, attenteDuTrousseau_, true);
    const std::weak_ptr<const bool> vivant = vie;
    // The token is copied into the task, which runs away from this coroutine. The keychain's
    // exception is caught inside and handed back as a value, so a failed write reaches the code
    // below as an ordinary result.
    auto ecriture = fileDuTrousseau().executer(
        [&secrets = trousseau, token = issue.token]() -> std::optional<ErreurDeTrousseau> {
            try {
                saveSessionToken(token, secrets);
            } catch (const ErreurDeTrousseau& erreur) {
                return erreur;
            }
            return std::nullopt;
        });
    const std::optional<ErreurDeTrousseau> refus = co_await ecriture;
    toujoursLa(vivant);
    // The counter lets overlapping openings share one flag: with two writes under way it goes from
    // 2 to 1 when the first ends and the flag stays up, then from 1 to 0 and the flag drops.
    champs.changer(Champ::attenteDuTrousseau, attenteDuTrousseau_, --jetonsEnRoute > 0);
    std::optional<QString> refusDuTrousseau;
    if (refus) {
        refusDuTrousseau = formaterTraduit(
            u"Vous êtes connecté, mais le jeton de session n'a pas pu être gardé : vous devrez vous reconnecter au prochain lancement. %@"_s,
            {messagePourErreur(*refus)});
    }
    // Done whether or not the keychain accepted the token: after a refusal, the session lives in
    // memory only.
    setSignedIn(issue.token);
    setEmail(issue.email);
    setCredits(issue.credits);
    setAwaitingCode(false);
    setPendingEmail({});
    saveCache();
    if (refusDuTrousseau)
        setLastError(refusDuTrousseau);
    // Emitted last, so listeners find the token, address, credits and cache already up to date.
    Q_EMIT sessionOuverte();
}

// Unlocks the keychain and reads the token in a single queued task, then resumes the session if a
// token was found. A refusal, a keychain left locked and an unlocked one without a token each end
// the method before the account is read.
QCoro::Task<void> PVAccount::deverrouillerLeTrousseau(std::stop_token arret)
{
    setWorking(true);
    setLastError(std::nullopt);
    const std::weak_ptr<const bool> vivant = vie;
    // The prompt may stay open for long: the main thread keeps turning meanwhile. On the keychain's
    // queue, behind the writes asked before.
    auto lecture = fileDuTrousseau().executer([&secrets = trousseau]() -> std::pair<JetonLu, std::optional<ErreurDeTrousseau>> {
        try {
            secrets.deverrouiller();
        } catch (const ErreurDeTrousseau& erreur) {
            // A keychain that stays locked, for instance because the prompt was dismissed, is a
            // state and not an error: the pair carries the locked flag and no refusal, so no
            // message is shown.
            if (erreur.cause == ErreurDeTrousseau::Cause::verrouille)
                return {JetonLu{std::nullopt, true}, std::nullopt};
            return {JetonLu{}, erreur};
        }
        return {lireLeJeton(secrets), std::nullopt};
    });
    const auto [lu, refus] = co_await lecture;
    toujoursLa(vivant);
    setWorking(false);
    if (refus) {
        setLastError(messagePourErreur(*refus));
        co_return;
    }
    // Reached only without a refusal; after one, the flag keeps its former value.
    champs.changer(Champ::trousseauVerrouille, trousseauVerrouille_, lu.verrouille);
    if (!lu.jeton)
        co_return;
    setSignedIn(lu.jeton);
    Q_EMIT sessionOuverte();
    auto lectureDuCompte = refresh(std::move(arret));
    co_await lectureDuCompte;
}

QCoro::Task<Resultat<QUrl, PVError>> PVAccount::ouvrirLaSurface(
    FournisseurDeConnexion fournisseur, QUrl depart, std::stop_token arret)
{
    // The local shared pointer keeps the surface alive until its coroutine ends, even if the
    // member is replaced meanwhile.
    const std::shared_ptr<SurfaceDeConnexion> surface
        = fournisseur == FournisseurDeConnexion::google ? surfaceGoogle : surfaceApple;
    if (!surface) {
        co_return PVError::message(
            traduire(u"La connexion avec Apple n'est pas disponible pour le moment. Utilisez le code par courriel."_s));
    }
    auto ouverture = surface->ouvrir(std::move(depart), std::move(arret));
    co_return co_await ouverture;
}

QCoro::Task<void> PVAccount::signIn(FournisseurDeConnexion fournisseur, QString parrainage, std::stop_token arret)
{
    setWorking(true);
    setLastError(std::nullopt);
    // The pair ties the two halves of the sign-in together: the challenge goes out in the start
    // address, while the verifier stays in this coroutine until the exchange sends it with the
    // returned code.
    const auto preuve = ConnexionWeb::PaireDePreuve::nouvelle();
    const QUrl depart
        = ConnexionWeb::adresseDeDepart(client(), fournisseur, preuve.challenge, nomDeLAppareil(), parrainage);
    const std::weak_ptr<const bool> vivant = vie;
    auto ouverture = ouvrirLaSurface(fournisseur, depart, arret);
    const auto retour = co_await ouverture;
    toujoursLa(vivant);
    // ensuite runs the lambda only on a value, so a surface that failed and a return address
    // without a usable code both reach the single error branch below.
    const auto code = retour.ensuite(
        [fournisseur](const QUrl& adresse) { return ConnexionWeb::codeDuRetour(adresse, fournisseur); });
    if (!code.aUneValeur()) {
        setLastError(messagePour(code.echec()));
        setWorking(false);
        co_return;
    }
    auto appel = appeler([fournisseur, code = *code, verifier = preuve.verifier](const PVClient& c,
                             std::stop_token a) { return c.exchange(fournisseur, code, verifier, a); },
        arret);
    const auto issue = co_await appel;
    if (issue.aUneValeur()) {
        auto ouverture = ouvrirSession(*issue);
        co_await ouverture;
    } else
        setLastError(messagePour(issue.echec()));
    setWorking(false);
}

// Uses the same queue as the writes, so a deletion runs after any token write requested earlier
// and that write cannot bring the token back.
QCoro::Task<void> PVAccount::effacerLeJeton()
{
    const std::weak_ptr<const bool> vivant = vie;
    auto effacement = fileDuTrousseau().executer([&secrets = trousseau] { deleteSessionToken(secrets); });
    co_await effacement;
    toujoursLa(vivant);
}

// With false, only the signed-in state goes, and the address, balance and cache stay as they were.
// With true, the account's facts are reset too, and the cache is saved after the resets so that it
// holds the emptied values.
void PVAccount::signerLocalementLaSortie(bool effacerLeCompte)
{
    setSignedIn(std::nullopt);
    if (!effacerLeCompte)
        return;
    setEmail({});
    setCredits(0);
    setReserved(0);
    setParrainage(std::nullopt);
    setBilanParrainage(std::nullopt);
    saveCache();
}

QCoro::Task<void> PVAccount::signOut(std::stop_token arret)
{
    // Whatever the service answers, the session ends here.
    auto appel = appeler([](const PVClient& c, std::stop_token a) { return c.signOut(a); }, arret);
    (void)co_await appel;
    // Erasure comes after the request because the sign-out call itself must carry the token.
    auto effacement = effacerLeJeton();
    co_await effacement;
    signerLocalementLaSortie(true);
}

QCoro::Task<std::optional<qint64>> PVAccount::revokeOtherDevices(std::stop_token arret)
{
    if (!isSignedIn_)
        co_return std::nullopt;
    auto appel = appeler([](const PVClient& c, std::stop_token a) { return c.revokeOtherDevices(a); }, arret);
    const auto nombre = co_await appel;
    // Zero is a real answer, meaning no other device was signed out; nullopt is kept for a missing
    // session or a failure.
    if (nombre.aUneValeur())
        co_return *nombre;
    const QString description = nombre.echec().errorDescription();
    // An error without a description still needs a visible message, hence the general sentence.
    setLastError(description.isEmpty() ? traduire(u"Impossible de joindre le service."_s) : description);
    co_return std::nullopt;
}
