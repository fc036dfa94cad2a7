// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in, account, settings, offer and help requests.
#include "Service/PVClient.h"

#include "Service/LectureDeReponse.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {
// Maps the sign-in, account, settings, offer and help calls to HTTP requests and their JSON
// replies to typed values. Each public method builds its body, goes through request or echanger,
// then converts the reply with ensuite, which passes a failure on without running the conversion;
// support alone returns the raw object. The helpers at the top hold the conversions that several
// methods share. Absent numbers mostly fall back to zero, whereas a sign-in result or payment
// address that cannot be read fails with badResponse.
Resultat<IssueDeConnexion, PVError> issueDeConnexion(
    const Resultat<QJsonObject, PVError>& reponse, const QString& emailParDefaut)
{
    return reponse.ensuite([&](const QJsonObject& objet) -> Resultat<IssueDeConnexion, PVError> {
        if (auto issue = IssueDeConnexion::depuisJSON(objet, emailParDefaut))
            return std::move(*issue);
        return PVError::badResponse();
    });
}

// Shared by the fetch and the push, since the service answers both with the settings under
// "items".
Resultat<QList<ReglageRecu>, PVError> reglages(const Resultat<QJsonObject, PVError>& reponse)
{
    return reponse.ensuite([](const QJsonObject& objet) -> Resultat<QList<ReglageRecu>, PVError> {
        return reglagesRecus(objet.value(u"items"));
    });
}

// For calls where success alone matters: the reply's content is ignored, and a failure passes
// through unchanged.
Resultat<PVClient::Rien, PVError> sansReponse(const Resultat<QJsonObject, PVError>& reponse)
{
    return reponse.ensuite([](const QJsonObject&) -> Resultat<PVClient::Rien, PVError> { return PVClient::Rien{}; });
}
} // namespace

Resultat<PVClient::Rien, PVError> PVClient::requestCode(const QString& email, std::stop_token arret) const
{
    return sansReponse(
        request(u"POST"_s, u"v1/auth/code"_s, QJsonObject{{u"email"_s, email}}, false, std::move(arret)));
}

Resultat<IssueDeConnexion, PVError> PVClient::verify(const QString& email, const QString& code, const QString& device,
    const QString& referralCode, std::stop_token arret) const
{
    QJsonObject corps{{u"email"_s, email}, {u"code"_s, code}, {u"device"_s, device}};
    // The member is left out altogether when there is no code, rather than sent as an empty
    // string.
    if (!referralCode.isEmpty())
        corps.insert(u"referralCode"_s, referralCode);
    // The address the user typed serves as the default handed to the reader of the reply.
    return issueDeConnexion(request(u"POST"_s, u"v1/auth/verify"_s, corps, false, std::move(arret)), email);
}

Resultat<IssueDeConnexion, PVError> PVClient::exchange(
    FournisseurDeConnexion provider, const QString& code, const QString& verifier, std::stop_token arret) const
{
    const QJsonObject corps{{u"code"_s, code}, {u"verifier"_s, verifier}};
    // No address is known on this path, so the default is empty and the account's address has to
    // come from the reply. rawValue(provider) fills the %1 of the path.
    return issueDeConnexion(
        request(u"POST"_s, u"v1/auth/%1/exchange"_s.arg(rawValue(provider)), corps, false, std::move(arret)),
        QString());
}

Resultat<PVClient::Rien, PVError> PVClient::signOut(std::stop_token arret) const
{
    return sansReponse(request(u"POST"_s, u"v1/auth/signout"_s, std::nullopt, true, std::move(arret)));
}

Resultat<EtatDuCompte, PVError> PVClient::account(std::stop_token arret) const
{
    return request(u"GET"_s, u"v1/account"_s, std::nullopt, true, std::move(arret))
        .ensuite([](const QJsonObject& objet) -> Resultat<EtatDuCompte, PVError> {
            using namespace LectureDeReponse;
            // A missing or unreadable member does not fail the call: the address becomes empty and
            // the amounts zero.
            return EtatDuCompte{texte(objet, u"email").value_or(QString()), entier(objet, u"credits").value_or(0),
                entier(objet, u"reserved").value_or(0)};
        });
}

Resultat<qint64, PVError> PVClient::revokeOtherDevices(std::stop_token arret) const
{
    return request(u"POST"_s, u"v1/account/devices/revoke-others"_s, std::nullopt, true, std::move(arret))
        .ensuite([](const QJsonObject& objet) -> Resultat<qint64, PVError> {
            // A successful reply without a readable count is reported as 0, not as an error.
            return LectureDeReponse::entier(objet, u"revoked").value_or(0);
        });
}

Resultat<Parrainage, PVError> PVClient::referral(std::stop_token arret) const
{
    return request(u"GET"_s, u"v1/account/referral"_s, std::nullopt, true, std::move(arret))
        .ensuite(
            [](const QJsonObject& objet) -> Resultat<Parrainage, PVError> { return Parrainage::depuisJSON(objet); });
}

Resultat<QList<ReglageRecu>, PVError> PVClient::fetchSettings(std::stop_token arret) const
{
    return reglages(request(u"GET"_s, u"v1/account/settings"_s, std::nullopt, true, std::move(arret)));
}

Resultat<QList<ReglageRecu>, PVError> PVClient::pushSettings(
    const QList<ReglageEnvoye>& items, std::stop_token arret) const
{
    // Written by hand so that each item and each value keeps its members' order.
    QByteArrayList liste;
    // QJsonObject sorts its members by key, so the items are serialised one by one to bytes and
    // joined as text.
    for (const ReglageEnvoye& item : items)
        liste.append(item.versJSON().octets());
    // Two items A and B give {"items":[A,B]}, and an empty list gives {"items":[]}, still valid
    // JSON. echanger is called directly because request accepts only a QJsonObject.
    return reglages(echanger(u"PUT"_s, u"v1/account/settings"_s, QByteArray(R"({"items":[)" + liste.join(',') + "]}"),
        true, std::move(arret)));
}

Resultat<Offre, PVError> PVClient::packs(std::stop_token arret) const
{
    // The offer can be read without a session: the token goes along only when one is held, so its
    // absence does not end in notSignedIn.
    return request(u"GET"_s, u"v1/packs"_s, std::nullopt, token.has_value(), std::move(arret))
        .ensuite([](const QJsonObject& objet) -> Resultat<Offre, PVError> { return Offre::depuisJSON(objet); });
}

Resultat<QUrl, PVError> PVClient::checkout(const QString& packId, std::stop_token arret) const
{
    return request(u"POST"_s, u"v1/checkout"_s, QJsonObject{{u"packId"_s, packId}}, true, std::move(arret))
        .ensuite([](const QJsonObject& objet) -> Resultat<QUrl, PVError> {
            const auto texte = LectureDeReponse::texte(objet, u"url");
            // Strict parsing makes a malformed address invalid instead of repairing it, so the
            // test below can turn it down.
            const QUrl adresse(texte.value_or(QString()), QUrl::StrictMode);
            // A missing "url", an empty one and a malformed one all end in badResponse; on success
            // the caller gets a valid, non-empty address.
            if (!texte || !adresse.isValid() || adresse.isEmpty())
                return PVError::badResponse();
            return adresse;
        });
}

Resultat<QList<PurchaseRecord>, PVError> PVClient::purchases(std::stop_token arret) const
{
    return request(u"GET"_s, u"v1/account/purchases"_s, std::nullopt, true, std::move(arret))
        .ensuite([](const QJsonObject& objet) -> Resultat<QList<PurchaseRecord>, PVError> {
            QList<PurchaseRecord> achats;
            // Without a readable "purchases" array the loop has nothing to go through and the
            // result is an empty list, not a failure.
            for (const QJsonObject& element :
                LectureDeReponse::objets(objet, u"purchases").value_or(QList<QJsonObject>{}))
                achats.append(PurchaseRecord::depuisJSON(element));
            return achats;
        });
}

Resultat<QJsonObject, PVError> PVClient::support(const MessageDAide& message, std::stop_token arret) const
{
    QJsonObject corps{{u"email"_s, message.email}, {u"sujet"_s, message.sujet}, {u"message"_s, message.message},
        {u"contexte"_s, message.contexte}};
    // The attachment is optional and travels inside the JSON as base64, since raw bytes cannot be
    // put in a JSON string.
    if (message.piece) {
        corps.insert(u"piece"_s,
            QJsonObject{
                {u"nom"_s, message.piece->nom}, {u"base64"_s, QString::fromLatin1(message.piece->octets.toBase64())}});
    }
    // As with the offer, the help form works signed out; the token is added only when there is
    // one.
    return request(u"POST"_s, u"v1/support"_s, corps, token.has_value(), std::move(arret));
}
