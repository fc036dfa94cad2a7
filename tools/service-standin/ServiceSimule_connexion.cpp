// SPDX-License-Identifier: GPL-3.0-or-later
// Sign-in: e-mail codes, the Google and Apple pages with their proof keys, sessions.
#include "service-standin/ServiceSimule.h"

#include "service-standin/ErreursDuService.h"
#include "service-standin/LectureJson.h"
#include "service-standin/OutilsDuService.h"
#include "service-standin/Pkce.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Signs users in by two ways that both end in `ouvrirSession`. By e-mail, `envoyerCode` stores a
// code for the address and `verifierCode` consumes it. By provider, `pageDeFournisseur` redirects
// to the application with a code tied to a proof-key challenge, and `echanger` trades that code
// and the matching verifier for a session. Codes expire and serve for one session at most.
const QStringList fournisseurs{u"google"_s, u"apple"_s};

// The callback address of the sign-in pages, with one query item.
ReponseHttp retourALApplication(const QString& nom, const QString& valeur)
{
    // The value is percent-encoded so that a "&" or "=" in it cannot be read as part of the
    // query's structure.
    return ReponseHttp::vers("pictavo://connexion?" + nom.toUtf8() + '=' + QUrl::toPercentEncoding(valeur));
}

} // namespace

ReponseHttp ServiceSimule::envoyerCode(Appel& appel)
{
    // The normalised address is the key of `codes` and `demandesDeCode`; `verifierCode` normalises
    // in the same way to find the entry again.
    const QString email
        = OutilsDuService::adresseNormalisee(LectureJson::texte(appel.corps.value(u"email")).value_or(QString()));
    if (!OutilsDuService::adresseBienFormee(email))
        return ErreursDuService::refus(u"email_invalide"_s);

    const QDateTime instant = maintenant();
    QList<QDateTime>& demandes = demandesDeCode[email];
    // A sliding window: requests 900 s old or more are dropped, then five remaining ones refuse
    // the next. After five requests at 12:00:00, a sixth is refused until 12:15:00. Refused
    // requests are not recorded, so they do not lengthen the wait.
    demandes.removeIf([&](const QDateTime& date) { return date.secsTo(instant) >= 900; });
    if (demandes.size() >= codesParQuartDHeure)
        return ErreursDuService::refus(u"trop_de_demandes"_s);
    demandes.append(instant);

    const QString code = OutilsDuService::tirage(6, u"0123456789");
    // Replaces any earlier code for the address, which stops working, and starts the count of
    // tries again at 0.
    codes.insert(email, CodeEnvoye{code, instant.addSecs(dureeDUnCode), 0});
    derniersCodes.insert(email, code);
    dernierCourriel = email;
    if (options.courrier)
        options.courrier(email, code);
    return ReponseHttp::json(200, QJsonObject{{u"sent"_s, true}});
}

ReponseHttp ServiceSimule::verifierCode(Appel& appel)
{
    const QString email
        = OutilsDuService::adresseNormalisee(LectureJson::texte(appel.corps.value(u"email")).value_or(QString()));
    const QString tape = LectureJson::texte(appel.corps.value(u"code")).value_or(QString()).trimmed();
    auto attendu = codes.find(email);
    if (attendu == codes.end())
        return ErreursDuService::refus(u"code_invalide"_s);
    // The end is exclusive: a code sent at 12:00:00 is already refused at 12:10:00.
    if (attendu->expire <= maintenant()) {
        codes.erase(attendu);
        return ErreursDuService::refus(u"code_invalide"_s);
    }
    if (tape != attendu->code) {
        // The fifth wrong try erases the code, so even the right one is refused afterwards and a
        // new one must be asked for.
        if (++attendu->essais >= essaisParCode)
            codes.erase(attendu);
        return ErreursDuService::refus(u"code_invalide"_s);
    }
    codes.erase(attendu);
    // A successful sign-in also clears the count of requests, so the address may ask for five
    // codes again.
    demandesDeCode.remove(email);
    return ouvrirSession(email, LectureJson::texte(appel.corps.value(u"device")).value_or(QString()),
        LectureJson::texte(appel.corps.value(u"referralCode")).value_or(QString()));
}

// The provider's page: it signs in at once the identity the tests chose and sends the browser back
// to the application with a one-time code, or with the error they chose.
ReponseHttp ServiceSimule::pageDeFournisseur(Appel& appel)
{
    const QString fournisseur = appel.parties.at(0);
    if (!fournisseurs.contains(fournisseur))
        return ErreursDuService::introuvable();
    const QByteArray defi = appel.demande.parametres.value(u"challenge"_s).toLatin1();
    // Errors go back through the callback address and not as JSON, because a browser is waiting on
    // this page.
    if (defi.size() != 43 || !Pkce::verificateurBienForme(defi))
        return retourALApplication(u"error"_s, u"requete"_s);

    // When no outcome was prepared, value() returns one with both fields empty, which leads to the
    // default user.
    const IssueDeFournisseur issue = issuesDeFournisseur.value(fournisseur);
    if (!issue.erreur.isEmpty())
        return retourALApplication(u"error"_s, issue.erreur);
    const QString email = issue.email.isEmpty() ? u"utilisateur."_s + fournisseur + u"@example.com"_s : issue.email;

    const QString code = OutilsDuService::aleatoire(24);
    // The device, the referral and the challenge are kept with the code, since the exchange sends
    // only the code and the verifier.
    codesDeFournisseur.insert(code,
        CodeDeFournisseur{fournisseur, defi, appel.demande.parametres.value(u"device"_s),
            appel.demande.parametres.value(u"referral"_s).trimmed(), email,
            maintenant().addSecs(dureeDUnCodeFournisseur)});
    return retourALApplication(u"code"_s, code);
}

ReponseHttp ServiceSimule::echanger(Appel& appel)
{
    const QString fournisseur = appel.parties.at(0);
    if (!fournisseurs.contains(fournisseur))
        return ErreursDuService::introuvable();
    const QString refusDeRequete = fournisseur + u"_requete"_s;
    const auto code = LectureJson::texte(appel.corps.value(u"code"));
    const auto verificateur = LectureJson::texte(appel.corps.value(u"verifier"));
    if (!code || !verificateur)
        return ErreursDuService::refus(refusDeRequete);

    // A code serves once, whatever the outcome of its exchange.
    const std::optional<CodeDeFournisseur> connexion
        = codesDeFournisseur.contains(*code) ? std::optional(codesDeFournisseur.take(*code)) : std::nullopt;
    if (!connexion || connexion->fournisseur != fournisseur)
        return ErreursDuService::refus(refusDeRequete);
    if (connexion->expire <= maintenant())
        return ErreursDuService::refus(fournisseur + u"_expire"_s);
    // The verifier must match the challenge given when the page was opened, so the code alone does
    // not open a session.
    if (!Pkce::verifie(verificateur->toLatin1(), connexion->defi))
        return ErreursDuService::refus(refusDeRequete, u"La preuve de la clé ne correspond pas."_s);
    return ouvrirSession(connexion->email, connexion->appareil, connexion->parrainage);
}

ReponseHttp ServiceSimule::deconnecter(Appel& appel)
{
    sessions.remove(appel.jeton);
    return ReponseHttp::json(200, {});
}

ReponseHttp ServiceSimule::ouvrirSession(const QString& email, const QString& appareil, const QString& parrainage)
{
    // Must be read before `compteDe`, which creates the account and would make every address look
    // known.
    const bool nouveau = !comptes.contains(email);
    Compte& compte = compteDe(email);
    if (compte.suspendu)
        return ErreursDuService::refus(u"compte_suspendu"_s);

    QJsonObject reponse{
        {u"token"_s, nouveauJeton(email, appareil)},
        {u"account"_s, QJsonObject{{u"email"_s, compte.email}, {u"credits"_s, compte.solde}}},
    };
    // A refused referral does not prevent the sign-in: the token is still returned, with the
    // reason under `referral`. Without a code that field is absent.
    if (!parrainage.trimmed().isEmpty()) {
        // Codes are drawn in capitals, so one typed in lower case still matches.
        const QString code = parrainage.trimmed().toUpper();
        const auto parrain = std::find_if(comptes.begin(), comptes.end(),
            [&](const Compte& autre) { return autre.codeDeParrainage == code && autre.email != email; });
        QJsonObject issue{{u"applied"_s, false}};
        if (!nouveau)
            issue.insert(u"error"_s, u"compte_ancien"_s);
        else if (parrain == comptes.end())
            issue.insert(u"error"_s, u"code_inconnu"_s);
        else {
            // The referrer gains a count, not credits. `parraine` is what later gives the new
            // account its discount.
            ++parrain->filleuls;
            compte.parraine = true;
            issue.insert(u"applied"_s, true);
            issue.insert(u"percent"_s, pourcentageDeParrainage);
        }
        reponse.insert(u"referral"_s, issue);
    }
    return ReponseHttp::json(200, reponse);
}
