// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ConnexionWeb.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/PVClient.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

using namespace Qt::StringLiterals;

namespace ConnexionWeb {

namespace {

// Prepares and concludes a browser sign-in through its addresses alone. A fresh random verifier is
// hashed into a challenge, which adresseDeDepart puts in the start address; codeDuRetour then
// reads the address that comes back, giving either a code or an error. Queries are built and split
// by hand here, so the helpers for encoding and item lookup carry the escaping rules for both
// directions.
QString base64URL(const QByteArray& octets)
{
    return QString::fromLatin1(octets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Escapes everything but unreserved characters, so a device named "A&B" becomes "A%26B" and cannot
// start a new query item.
QString encode(const QString& texte)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(texte));
}

// The value of the first item of that name; none when there is no such item or it has no "="
// ("error=" has the empty value, "error" none).
std::optional<QString> premierItem(const QUrl& adresse, QStringView nom)
{
    if (!adresse.hasQuery())
        return std::nullopt;
    // The query stays encoded until it is split; decoding first would let a "%26" inside a value
    // act as a separator.
    const QString requete = adresse.query(QUrl::FullyEncoded);
    for (const QStringView item : QStringView(requete).split(u'&')) {
        const qsizetype egal = item.indexOf(u'=');
        const QStringView cle = egal < 0 ? item : item.left(egal);
        if (QUrl::fromPercentEncoding(cle.toLatin1()) != nom)
            continue;
        if (egal < 0)
            return std::nullopt;
        // Only the first "=" separates name from value: "code=a=b" gives "a=b".
        return QUrl::fromPercentEncoding(item.mid(egal + 1).toLatin1());
    }
    return std::nullopt;
}

} // namespace

PaireDePreuve PaireDePreuve::nouvelle()
{
    // Eight words of 32 bits make the 32 random bytes.
    std::array<quint32, 8> mots{};
    QRandomGenerator::system()->fillRange(mots.data(), mots.size());
    const QString verifier
        = base64URL(QByteArray(reinterpret_cast<const char*>(mots.data()), qsizetype(mots.size() * sizeof(quint32))));
    return PaireDePreuve{verifier, challengeDe(verifier)};
}

QString PaireDePreuve::challengeDe(const QString& verifier)
{
    return base64URL(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QUrl adresseDeDepart(const PVClient& client, FournisseurDeConnexion fournisseur, const QString& challenge,
    const QString& appareil, const QString& parrainage)
{
    QUrl adresse = client.adresseDe(QStringLiteral("v1/auth/%1/start").arg(rawValue(fournisseur)));
    QString requete = u"challenge="_s + encode(challenge) + u"&device="_s + encode(appareil);
    const QString code = parrainage.trimmed();
    // A code made only of spaces adds no "referral" item.
    if (!code.isEmpty())
        requete += u"&referral="_s + encode(code);
    // The values are already percent-encoded, so the query is given in strict mode, with no
    // tolerant repair of its text.
    adresse.setQuery(requete, QUrl::StrictMode);
    return adresse;
}

Resultat<QString, PVError> codeDuRetour(const QUrl& retour, FournisseurDeConnexion fournisseur)
{
    // The error is looked up before the code, so an address carrying both counts as a failure.
    if (const auto erreur = premierItem(retour, u"error")) {
        const bool google = fournisseur == FournisseurDeConnexion::google;
        // Giving up has its own error kind, with no sentence attached, unlike the cases below.
        if (*erreur == u"annule")
            return PVError::cancelled();
        if (*erreur == u"adresse")
            return PVError::message(google
                    ? traduire(u"Cette adresse Google n'est pas vérifiée. Utilisez le code par courriel."_s)
                    : traduire(u"Apple n'a pas transmis d'adresse vérifiée. Utilisez le code par courriel."_s));
        if (*erreur == u"expire")
            return PVError::message(google ? traduire(u"La connexion avec Google a expiré. Recommencez."_s)
                                           : traduire(u"La connexion avec Apple a expiré. Recommencez."_s));
        // Catches every other value, the empty one included.
        return PVError::message(google ? traduire(u"Google n'a pas pu confirmer la connexion. Réessayez."_s)
                                       : traduire(u"Apple n'a pas pu confirmer la connexion. Réessayez."_s));
    }
    if (const auto code = premierItem(retour, u"code"))
        return *code;
    return PVError::badResponse();
}

} // namespace ConnexionWeb
