// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/JetonDeSession.h"

#include "platform/Keychain/Trousseau.h"
#include "platform/Log/JournalSysteme.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

// Reads, writes and deletes one keychain item through the store the caller passes. A refused
// reading or deletion ends as a log line, while a refused write reaches the caller as an
// exception.
const QString compteDuJeton = u"session-token"_s;

// Logs a refusal of the keychain; the description is the service's and never holds the token.
void noterLeRefus(const QString& operation, const ErreurDeTrousseau& erreur)
{
    JournalSysteme::avertissement(
        u"Pictavo — jeton de session, "_s + operation + u" refusé par le trousseau : "_s + erreur.description);
}

} // namespace

RangementDeSecrets& JetonDeSession::trousseauDuJeton()
{
    // Made at the first call and kept until the process ends, so the reference handed out stays
    // valid as a default argument.
    static Trousseau trousseau(u"com.pictavo.metadata"_s);
    return trousseau;
}

std::optional<QString> readSessionToken(RangementDeSecrets& trousseau)
{
    return lireLeJeton(trousseau).jeton;
}

JetonLu lireLeJeton(RangementDeSecrets& trousseau)
{
    std::optional<QByteArray> octets;
    try {
        octets = trousseau.lire(compteDuJeton);
    } catch (const ErreurDeTrousseau& erreur) {
        noterLeRefus(u"lecture"_s, erreur);
        // Other causes of refusal leave the flag false and so look like an absent token.
        return {std::nullopt, erreur.cause == ErreurDeTrousseau::Cause::verrouille};
    }
    if (!octets || octets->isEmpty())
        return {};
    // Stateless makes a sequence cut short at the end an error too, instead of keeping it for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texte = utf8.decode(*octets);
    if (utf8.hasError())
        return {};
    return {std::move(texte), false};
}

void saveSessionToken(const QString& token, RangementDeSecrets& trousseau)
{
    const QString nettoye = token.trimmed();
    // Storing " \n" therefore deletes the item.
    if (nettoye.isEmpty()) {
        deleteSessionToken(trousseau);
        return;
    }
    trousseau.ecrire(compteDuJeton, nettoye.toUtf8(), u"Pictavo — jeton de session"_s);
}

void deleteSessionToken(RangementDeSecrets& trousseau)
{
    try {
        trousseau.effacer(compteDuJeton);
    } catch (const ErreurDeTrousseau& erreur) {
        noterLeRefus(u"effacement"_s, erreur);
    }
}
