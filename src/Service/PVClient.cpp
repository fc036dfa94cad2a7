// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/PVClient.h"

#include "Models/Erreurs/ErreurSysteme.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Service/LectureDeReponse.h"
#include "platform/Network/SessionURL.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

// Turns a method, a path and an optional JSON body into one HTTP exchange and its outcome into a
// Resultat. request serialises the body and passes it to echanger, which builds the address and
// headers, runs the transfer and leaves its reading to lireLeTransfert.
QUrl PVClient::adresseDe(const QString& path) const
{
    QUrl adresse = baseURL;
    QString chemin = baseURL.path(QUrl::FullyDecoded);
    // A base path of "/api" becomes "/api/", so "v1/packs" gives "/api/v1/packs"; a base without a
    // path gives "/v1/packs".
    if (!chemin.endsWith(u'/'))
        chemin += u'/';
    // The path was read decoded, so it is set decoded: a percent sign in it counts as a plain
    // character, not as the start of an escape.
    adresse.setPath(chemin + path, QUrl::DecodedMode);
    return adresse;
}

Resultat<QJsonObject, PVError> PVClient::request(const QString& method, const QString& path,
    const std::optional<QJsonObject>& body, bool auth, std::stop_token arret) const
{
    return echanger(method, path,
        body ? std::optional(QJsonDocument(*body).toJson(QJsonDocument::Compact)) : std::nullopt, auth,
        std::move(arret));
}

Resultat<QJsonObject, PVError> PVClient::echanger(
    const QString& method, const QString& path, std::optional<QByteArray> corps, bool auth, std::stop_token arret) const
{
    RequeteURL requete;
    requete.methode = method.toLatin1();
    requete.adresse = adresseDe(path);
    requete.limites = limites;
    requete.entetes.append("Content-Type: application/json");
    if (auth) {
        // Both checks return before the transfer starts, so nothing is sent when they fail.
        if (!token)
            return PVError::notSignedIn();
        // The token never leaves for an address in clear text, loopback aside.
        if (!AppSettings::adresseDeServiceAcceptable(requete.adresse))
            return PVError::transport(traduire(u"L'adresse du service n'est pas sécurisée."_s));
        requete.entetes.append("Authorization: Bearer " + token->toUtf8());
    }
    if (corps)
        requete.corps = std::move(*corps);
    return lireLeTransfert(SessionURL::partagee().executer(requete, std::move(arret)));
}

Resultat<QJsonObject, PVError> PVClient::lireLeTransfert(const ResultatDeTransfert& transfert)
{
    switch (transfert.issue) {
    case ResultatDeTransfert::Issue::annule: return PVError::cancelled();
    case ResultatDeTransfert::Issue::echec:
        return PVError::transport(messagePourErreur(
            ErreurSysteme::depuisCurl(transfert.codeCurl, transfert.description, transfert.codeSysteme)));
    case ResultatDeTransfert::Issue::reponse: break;
    }
    // The body is read before the status is judged, because a refusal is built from its JSON too.
    // A 204 counts as success, a 304 as a refusal.
    const QJsonObject reponse = LectureDeReponse::objetDuCorps(transfert.corps);
    if (transfert.statut >= 200 && transfert.statut <= 299)
        return reponse;
    return PVError::depuisRefus(int(transfert.statut), reponse);
}
