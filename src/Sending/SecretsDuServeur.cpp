// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/SecretsDuServeur.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

// Turns a server's secrets into compact JSON and reads them back. Both directions spell the same
// three keys, so renaming one on one side alone makes stored entries unreadable.
QByteArray versJson(const SecretsDuServeur& secrets)
{
    const QJsonObject objet{
        {u"motDePasse"_s, secrets.motDePasse},
        {u"clePrivee"_s, secrets.clePrivee},
        {u"phraseDeLaCle"_s, secrets.phraseDeLaCle},
    };
    return QJsonDocument(objet).toJson(QJsonDocument::Compact);
}

std::optional<SecretsDuServeur> secretsDepuisJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Bytes that do not parse give a null document, which stops here too.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject objet = document.object();
    const QJsonValue motDePasse = objet.value(u"motDePasse"_s);
    const QJsonValue clePrivee = objet.value(u"clePrivee"_s);
    const QJsonValue phrase = objet.value(u"phraseDeLaCle"_s);
    // Tested before toString, which would turn a missing key into an empty secret.
    if (!motDePasse.isString() || !clePrivee.isString() || !phrase.isString())
        return std::nullopt;
    return SecretsDuServeur{motDePasse.toString(), clePrivee.toString(), phrase.toString()};
}
