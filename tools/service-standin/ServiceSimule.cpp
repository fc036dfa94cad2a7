// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/ServiceSimule.h"

#include "service-standin/ErreursDuService.h"
#include "service-standin/OutilsDuService.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Answers API requests from state held in memory. `traiter` takes the lock, handles the "test/"
// paths apart, notes the request in test mode, applies a programmed failure if one matches, and
// hands the rest to `router`. `router` finds the route, resolves the bearer token to an account,
// parses the body and calls the route's handler with an Appel. `compteDe` and `nouveauJeton`
// create the accounts and sessions that these lookups rely on.
constexpr qsizetype entreesDuJournal = 200;
constexpr qsizetype corpsGardeAuJournal = 64 * 1024;

} // namespace

ServiceSimule::ServiceSimule(Options options) : options(std::move(options)) {}

const QList<ServiceSimule::Route>& ServiceSimule::routes()
{
    // A handler is reached only through its row here. The row also fixes whether `appel.compte`
    // can be null: it is set for `requis`, may be null for `facultatif`, and stays null for
    // `jamais`.
    static const QList<Route> table{
        {u"POST"_s, u"v1/auth/code"_s, Jeton::jamais, &ServiceSimule::envoyerCode},
        {u"POST"_s, u"v1/auth/verify"_s, Jeton::jamais, &ServiceSimule::verifierCode},
        {u"GET"_s, u"v1/auth/*/start"_s, Jeton::jamais, &ServiceSimule::pageDeFournisseur},
        {u"POST"_s, u"v1/auth/*/exchange"_s, Jeton::jamais, &ServiceSimule::echanger},
        {u"POST"_s, u"v1/auth/signout"_s, Jeton::requis, &ServiceSimule::deconnecter},
        {u"GET"_s, u"v1/account"_s, Jeton::requis, &ServiceSimule::lireCompte},
        {u"POST"_s, u"v1/account/devices/revoke-others"_s, Jeton::requis, &ServiceSimule::revoquerLesAutres},
        {u"GET"_s, u"v1/account/referral"_s, Jeton::requis, &ServiceSimule::lireParrainage},
        {u"GET"_s, u"v1/account/settings"_s, Jeton::requis, &ServiceSimule::lireReglages},
        {u"PUT"_s, u"v1/account/settings"_s, Jeton::requis, &ServiceSimule::ecrireReglages},
        {u"GET"_s, u"v1/packs"_s, Jeton::facultatif, &ServiceSimule::lirePacks},
        {u"POST"_s, u"v1/checkout"_s, Jeton::requis, &ServiceSimule::commander},
        {u"GET"_s, u"v1/account/purchases"_s, Jeton::requis, &ServiceSimule::lireAchats},
        {u"POST"_s, u"v1/batches"_s, Jeton::requis, &ServiceSimule::ouvrirLot},
        {u"POST"_s, u"v1/batches/*/close"_s, Jeton::requis, &ServiceSimule::fermerLot},
        {u"POST"_s, u"v1/batches/*/analyses"_s, Jeton::requis, &ServiceSimule::analyser},
        {u"POST"_s, u"v1/batches/*/translations"_s, Jeton::requis, &ServiceSimule::traduire},
        {u"POST"_s, u"v1/support"_s, Jeton::facultatif, &ServiceSimule::ecrireAuSupport},
        {u"GET"_s, u"paiement/*"_s, Jeton::jamais, &ServiceSimule::pageDePaiement},
        {u"POST"_s, u"paiement/*"_s, Jeton::jamais, &ServiceSimule::payer},
    };
    return table;
}

const QList<ServiceSimule::Route>& ServiceSimule::routesDeTest()
{
    static const QList<Route> table{
        {u"GET"_s, u"test/last-code"_s, Jeton::jamais, &ServiceSimule::lireDernierCode},
        {u"POST"_s, u"test/accounts"_s, Jeton::jamais, &ServiceSimule::preparerCompte},
        {u"POST"_s, u"test/provider"_s, Jeton::jamais, &ServiceSimule::preparerFournisseur},
        {u"POST"_s, u"test/failures"_s, Jeton::jamais, &ServiceSimule::programmerPanne},
        {u"DELETE"_s, u"test/failures"_s, Jeton::jamais, &ServiceSimule::effacerPannes},
        {u"GET"_s, u"test/requests"_s, Jeton::jamais, &ServiceSimule::lireJournal},
        {u"DELETE"_s, u"test/requests"_s, Jeton::jamais, &ServiceSimule::effacerJournal},
    };
    return table;
}

// The lock is held for the whole request, so handlers may change the shared maps freely. It is not
// recursive: neither a handler nor the `courrier` callback may call `traiter` again.
ReponseHttp ServiceSimule::traiter(const DemandeHttp& demande)
{
    const std::lock_guard garde(verrou);
    if (demande.chemin.startsWith(u"test/")) {
        if (!options.modeTest)
            return ErreursDuService::introuvable();
        return router(demande, routesDeTest());
    }
    // Noted before the failures are looked up, so a request that is made to fail is in the journal
    // too. The "test/" requests returned above and are never noted.
    if (options.modeTest)
        noterAuJournal(demande);
    if (const std::optional<Panne> panne = pannes.prendre(demande.methode, demande.chemin)) {
        // A replaced answer skips the router, so the request changes no account or session.
        // Otherwise the request takes full effect, and only its answer is delayed or cut: a client
        // may lose the reply to a purchase that was recorded.
        if (panne->remplaceLaReponse())
            return panne->reponse();
        ReponseHttp reponse = router(demande, routes());
        reponse.attente = panne->attente;
        reponse.couper = panne->couperApres;
        return reponse;
    }
    return router(demande, routes());
}

ReponseHttp ServiceSimule::router(const DemandeHttp& demande, const QList<Route>& table)
{
    // The first row whose motif and method both match wins. A known path asked with another method
    // matches no row and ends in the same "not found" as an unknown path.
    for (const Route& route : table) {
        const std::optional<QStringList> parties = OutilsDuService::correspondance(route.motif, demande.chemin);
        if (!parties || route.methode != demande.methode)
            continue;
        Appel appel{demande, {}, *parties, {}, nullptr};

        // The token is judged before the body, so a bad token is reported even when the JSON is
        // malformed too. "Bearer " is 7 characters, hence the size test and mid(7). On a
        // `facultatif` route, a missing or unknown token or a suspended account leaves
        // `appel.compte` null, and the request goes on as anonymous.
        if (route.jeton != Jeton::jamais) {
            const QString autorisation = demande.autorisation.value_or(QString());
            const bool porteur = autorisation.startsWith(u"Bearer "_s) && autorisation.size() > 7;
            const auto session = porteur ? sessions.constFind(autorisation.mid(7)) : sessions.cend();
            if (session != sessions.cend()) {
                Compte& compte = compteDe(session->email);
                if (!compte.suspendu) {
                    appel.jeton = session.key();
                    appel.compte = &compte;
                } else if (route.jeton == Jeton::requis) {
                    return ErreursDuService::refus(u"compte_suspendu"_s);
                }
            } else if (route.jeton == Jeton::requis) {
                return ErreursDuService::refus(porteur ? u"jeton_invalide"_s : u"non_authentifie"_s);
            }
        }

        // An empty or blank body is accepted and leaves `appel.corps` an empty object; handlers
        // check the fields they need.
        if (!demande.corps.trimmed().isEmpty()) {
            QJsonParseError erreur;
            const QJsonDocument document = QJsonDocument::fromJson(demande.corps, &erreur);
            if (erreur.error != QJsonParseError::NoError || !document.isObject())
                return ErreursDuService::refus(u"requete_invalide"_s, u"Le corps doit être un objet JSON."_s);
            appel.corps = document.object();
        }
        return (this->*route.traitement)(appel);
    }
    return ErreursDuService::introuvable();
}

void ServiceSimule::noterAuJournal(const DemandeHttp& demande)
{
    QJsonObject parametres;
    for (auto it = demande.parametres.cbegin(); it != demande.parametres.cend(); ++it)
        parametres.insert(it.key(), it.value());
    // Whether a token was sent is noted, not the token itself. `bodySize` is the full size in
    // bytes, even when `body` is cut at 64 KiB.
    journal.append(QJsonObject{
        {u"method"_s, demande.methode},
        {u"path"_s, demande.chemin},
        {u"query"_s, parametres},
        {u"authorization"_s, demande.autorisation.has_value()},
        {u"contentType"_s, demande.typeDeContenu},
        {u"body"_s, QString::fromUtf8(demande.corps.left(corpsGardeAuJournal))},
        {u"bodySize"_s, demande.corps.size()},
    });
    // With 200 entries held, the 201st pushes out the oldest.
    while (journal.size() > entreesDuJournal)
        journal.removeFirst();
}

QDateTime ServiceSimule::maintenant() const
{
    return options.horloge();
}

// Finds the account or creates it with the welcome credits. Callers that must know whether it is
// new have to look in `comptes` first, as `ouvrirSession` does.
ServiceSimule::Compte& ServiceSimule::compteDe(const QString& email)
{
    auto it = comptes.find(email);
    if (it == comptes.end()) {
        Compte compte;
        compte.email = email;
        compte.solde = creditsDeBienvenue;
        // Draws again until no account holds the code, since a referral is looked up by code
        // alone. The new account is not in `comptes` yet, so it cannot collide with itself. I, O,
        // 0 and 1 are not in the alphabet.
        do {
            compte.codeDeParrainage = u"PV-"_s + OutilsDuService::tirage(6, u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
        } while (std::any_of(comptes.cbegin(), comptes.cend(),
            [&](const Compte& autre) { return autre.codeDeParrainage == compte.codeDeParrainage; }));
        it = comptes.insert(email, compte);
    }
    return *it;
}

QString ServiceSimule::nouveauJeton(const QString& email, const QString& appareil)
{
    const QString jeton = OutilsDuService::aleatoire(32);
    sessions.insert(jeton, Session{email, appareil});
    return jeton;
}
