// SPDX-License-Identifier: GPL-3.0-or-later
// Controls served in test mode only: what a client's tests need to reach every outcome.
#include "service-standin/ServiceSimule.h"

#include "service-standin/ErreursDuService.h"
#include "service-standin/LectureJson.h"
#include "service-standin/OutilsDuService.h"

using namespace Qt::StringLiterals;

// The last e-mail code sent to the address of "email", or to anybody without it.
ReponseHttp ServiceSimule::lireDernierCode(Appel& appel)
{
    const QString email = appel.demande.parametres.contains(u"email"_s)
        ? OutilsDuService::adresseNormalisee(appel.demande.parametres.value(u"email"_s))
        : dernierCourriel;
    // The path is right: what is missing is a code, which a "Chemin inconnu" would hide.
    if (!derniersCodes.contains(email)) {
        return ReponseHttp::json(404,
            QJsonObject{{u"error"_s, u"aucun_code"_s},
                {u"message"_s,
                    appel.demande.parametres.contains(u"email"_s)
                        ? u"Aucun code n'a encore été envoyé à cette adresse."_s
                        : u"Aucun code n'a encore été envoyé."_s}});
    }
    return ReponseHttp::json(200, QJsonObject{{u"email"_s, email}, {u"code"_s, derniersCodes.value(email)}});
}

// {"email", "credits"?, "suspended"?, "session"?}: makes or changes an account, and opens a
// session for it when "session" is true.
ReponseHttp ServiceSimule::preparerCompte(Appel& appel)
{
    const QString email
        = OutilsDuService::adresseNormalisee(LectureJson::texte(appel.corps.value(u"email")).value_or(QString()));
    if (!OutilsDuService::adresseBienFormee(email))
        return ErreursDuService::refus(u"email_invalide"_s);
    const auto credits = LectureJson::entier(appel.corps.value(u"credits"));
    if (appel.corps.contains(u"credits"_s) && (!credits || *credits < 0))
        return ErreursDuService::refus(u"requete_invalide"_s, u"\"credits\" doit être un entier positif."_s);

    Compte& compte = compteDe(email);
    if (credits)
        compte.solde = *credits;
    if (appel.corps.value(u"suspended").isBool())
        compte.suspendu = appel.corps.value(u"suspended").toBool();
    QJsonObject reponse{{u"email"_s, compte.email}, {u"credits"_s, compte.solde}, {u"suspended"_s, compte.suspendu},
        {u"referralCode"_s, compte.codeDeParrainage}};
    if (appel.corps.value(u"session").toBool(false))
        reponse.insert(u"token"_s, nouveauJeton(email, u"tests"_s));
    return ReponseHttp::json(200, reponse);
}

// {"provider": "google" or "apple", "email"?, "error"?}: who the provider's page signs in from
// now on, or the error it sends back instead ("annule", "adresse", "expire"...); an empty error
// goes back to signing in.
ReponseHttp ServiceSimule::preparerFournisseur(Appel& appel)
{
    const QString fournisseur = LectureJson::texte(appel.corps.value(u"provider")).value_or(QString());
    if (fournisseur != u"google" && fournisseur != u"apple")
        return ErreursDuService::refus(u"requete_invalide"_s, u"\"provider\" : \"google\" ou \"apple\"."_s);
    IssueDeFournisseur& issue = issuesDeFournisseur[fournisseur];
    const auto email = LectureJson::texte(appel.corps.value(u"email"));
    issue.email = email ? OutilsDuService::adresseNormalisee(*email) : QString();
    issue.erreur = LectureJson::texte(appel.corps.value(u"error")).value_or(QString());
    return ReponseHttp::json(200, {});
}

ReponseHttp ServiceSimule::programmerPanne(Appel& appel)
{
    QString erreur;
    const std::optional<Panne> panne = Panne::depuisJson(appel.corps, erreur);
    if (!panne)
        return ErreursDuService::refus(u"requete_invalide"_s, erreur);
    pannes.ajouter(*panne);
    return ReponseHttp::json(200, {});
}

ReponseHttp ServiceSimule::effacerPannes(Appel&)
{
    pannes.vider();
    return ReponseHttp::json(200, {});
}

ReponseHttp ServiceSimule::lireJournal(Appel&)
{
    return ReponseHttp::json(200, QJsonObject{{u"requests"_s, journal}});
}

ReponseHttp ServiceSimule::effacerJournal(Appel&)
{
    journal = QJsonArray();
    return ReponseHttp::json(200, {});
}
