// SPDX-License-Identifier: GPL-3.0-or-later
// Account, settings items, offer, checkout and purchases, support messages.
#include "service-standin/ServiceSimule.h"

#include "service-standin/ErreursDuService.h"
#include "service-standin/LectureJson.h"
#include "service-standin/OutilsDuService.h"
#include "service-standin/Redacteur.h"

#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Serves the signed-in account, its settings items, the pack offer, purchases and support
// requests. A purchase starts in `commander`, which stores it unpaid and returns the address of a
// payment page; `pageDePaiement` shows it, and `payer` marks it paid and adds the credits. The
// payment pages carry no token, so `paiements` leads from the purchase id to the account.
// `aDroitALaRemise` decides the referral discount for both the offer and the order, so the price
// shown and the price charged follow one rule.
struct Pack {
    QString id;
    qint64 credits;
    qint64 montant; // cents
    QString libelle;
};

const QList<Pack>& packs()
{
    static const QList<Pack> offre{
        {u"pack-50"_s, 50, 500, u"5,00 €"_s},
        {u"pack-200"_s, 200, 1800, u"18,00 €"_s},
        {u"pack-1000"_s, 1000, 7900, u"79,00 €"_s},
    };
    return offre;
}

// The pointer leads into the static list of `packs`, so it stays valid; null when no pack has this
// id.
const Pack* packDIdentifiant(const QString& id)
{
    const auto it = std::find_if(packs().cbegin(), packs().cend(), [&](const Pack& pack) { return pack.id == id; });
    return it == packs().cend() ? nullptr : &*it;
}

// A page and not a JSON refusal, because the payment addresses are opened in a browser.
ReponseHttp paiementInconnu()
{
    return ReponseHttp::page(
        404, u"<!doctype html><meta charset=\"utf-8\"><title>Paiement</title><p>Paiement inconnu.</p>"_s);
}

} // namespace

ReponseHttp ServiceSimule::lireCompte(Appel& appel)
{
    return ReponseHttp::json(200,
        QJsonObject{{u"email"_s, appel.compte->email}, {u"credits"_s, appel.compte->solde},
            {u"reserved"_s, creditsReserves(*appel.compte)}});
}

ReponseHttp ServiceSimule::revoquerLesAutres(Appel& appel)
{
    const QString email = appel.compte->email;
    // The session that asks is spared by its token, so the caller stays signed in. With three
    // sessions on the account, `revoked` is 2.
    const qsizetype revoquees = sessions.removeIf([&](const QHash<QString, Session>::iterator& it) {
        return it.value().email == email && it.key() != appel.jeton;
    });
    return ReponseHttp::json(200, QJsonObject{{u"revoked"_s, revoquees}});
}

ReponseHttp ServiceSimule::lireParrainage(Appel& appel)
{
    return ReponseHttp::json(200,
        QJsonObject{{u"code"_s, appel.compte->codeDeParrainage}, {u"percent"_s, pourcentageDeParrainage},
            {u"referrals"_s, appel.compte->filleuls}});
}

QJsonObject ServiceSimule::reglagesEnJson(const Compte& compte) const
{
    QJsonArray items;
    // `reglages` is a QMap, so the items come out sorted by key, whatever order they were written
    // in.
    for (auto it = compte.reglages.cbegin(); it != compte.reglages.cend(); ++it) {
        items.append(QJsonObject{{u"key"_s, it.key()}, {u"value"_s, it->valeur},
            {u"updatedAt"_s, OutilsDuService::texteDeDate(it->modifieLe)}});
    }
    return QJsonObject{{u"items"_s, items}};
}

ReponseHttp ServiceSimule::lireReglages(Appel& appel)
{
    return ReponseHttp::json(200, reglagesEnJson(*appel.compte));
}

// Every item is checked before any is kept; of two items of one key, the later date wins, and
// the reply holds all the account's items.
ReponseHttp ServiceSimule::ecrireReglages(Appel& appel)
{
    const QJsonValue items = appel.corps.value(u"items");
    if (!items.isArray())
        return ErreursDuService::refus(u"requete_invalide"_s, u"\"items\" doit être une liste."_s);
    QList<std::pair<QString, Reglage>> recus;
    for (const QJsonValue& element : items.toArray()) {
        // toObject gives an empty object for anything else, so the element's own type is tested
        // below with the other checks.
        const QJsonObject item = element.toObject();
        const auto cle = LectureJson::texte(item.value(u"key"));
        const auto date
            = OutilsDuService::dateInternet(LectureJson::texte(item.value(u"updatedAt")).value_or(QString()));
        const QJsonValue valeur = item.value(u"value");
        if (!element.isObject() || !cle || cle->isEmpty() || !date
            || !(valeur.isObject() || valeur.isNull() || valeur.isUndefined()))
            return ErreursDuService::refus(u"requete_invalide"_s, u"Réglage mal formé."_s);
        // A missing value is stored as null, like an explicit one. The item stays with its date,
        // so an older write arriving later cannot bring the former value back.
        recus.append({*cle, Reglage{valeur.isObject() ? valeur : QJsonValue(QJsonValue::Null), *date}});
    }
    for (const auto& [cle, reglage] : recus) {
        const auto garde = appel.compte->reglages.constFind(cle);
        // The comparison is strict: on equal dates the item already held stays. An item dated
        // 10:00 is replaced by one of 10:01, not by another of 10:00. Two items of one key in the
        // same request go through the same test in turn.
        if (garde == appel.compte->reglages.cend() || garde->modifieLe < reglage.modifieLe)
            appel.compte->reglages.insert(cle, reglage);
    }
    return ReponseHttp::json(200, reglagesEnJson(*appel.compte));
}

bool ServiceSimule::aDroitALaRemise(const Compte& compte) const
{
    // The discount lasts until a first purchase is paid; orders still pending do not count.
    return compte.parraine && std::none_of(compte.achats.cbegin(), compte.achats.cend(), [](const Achat& achat) {
        return achat.payeLe.has_value();
    });
}

ReponseHttp ServiceSimule::lirePacks(Appel& appel)
{
    // The token is optional on this route, so the account is tested for null first; an anonymous
    // caller sees full prices.
    const bool remise = appel.compte && aDroitALaRemise(*appel.compte);
    QJsonArray offre;
    for (const Pack& pack : packs()) {
        QJsonObject element{{u"id"_s, pack.id}, {u"credits"_s, pack.credits}, {u"amountCents"_s, pack.montant},
            {u"priceLabel"_s, pack.libelle}};
        if (remise) {
            // Multiplied before dividing, as these are integers: 1800 * 80 / 100 gives 1440 cents,
            // while 80 / 100 alone would give 0. `priceLabel` keeps the full price.
            element.insert(u"discountedAmountCents"_s, pack.montant * (100 - pourcentageDeParrainage) / 100);
            element.insert(u"discountPercent"_s, pourcentageDeParrainage);
        }
        offre.append(element);
    }
    return ReponseHttp::json(200,
        QJsonObject{{u"packs"_s, offre}, {u"welcomeCredits"_s, creditsDeBienvenue}, {u"googleLogin"_s, true},
            {u"appleLogin"_s, true}, {u"metadataLanguages"_s, QJsonArray::fromStringList(Redacteur::langues())},
            {u"avertissements"_s, QJsonArray()}});
}

ReponseHttp ServiceSimule::commander(Appel& appel)
{
    const Pack* pack = packDIdentifiant(LectureJson::texte(appel.corps.value(u"packId")).value_or(QString()));
    if (!pack)
        return ErreursDuService::refus(u"requete_invalide"_s, u"Pack inconnu."_s);
    Achat achat;
    achat.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    achat.pack = pack->id;
    achat.credits = pack->credits;
    // The price and the credits are copied into the purchase, so a later change in the right to
    // the discount does not alter an order already made.
    achat.montant
        = aDroitALaRemise(*appel.compte) ? pack->montant * (100 - pourcentageDeParrainage) / 100 : pack->montant;
    achat.creeLe = maintenant();
    appel.compte->achats.append(achat);
    // Without this entry `achatAPayer` could not find the purchase, and its payment page would
    // answer 404. No credit is added before `payer`.
    paiements.insert(achat.id, appel.compte->email);
    return ReponseHttp::json(200, QJsonObject{{u"url"_s, QString(options.adresse + u"/paiement/"_s + achat.id)}});
}

// Looks up the account by payment id, then the purchase in its list. The pointer leads into that
// list, so it must not be kept past the request: a later order may move the elements. Null when
// the id is unknown.
ServiceSimule::Achat* ServiceSimule::achatAPayer(const QString& id)
{
    const auto email = paiements.constFind(id);
    if (email == paiements.cend())
        return nullptr;
    QList<Achat>& achats = comptes[*email].achats;
    const auto achat = std::find_if(achats.begin(), achats.end(), [&](const Achat& a) { return a.id == id; });
    return achat == achats.end() ? nullptr : &*achat;
}

ReponseHttp ServiceSimule::pageDePaiement(Appel& appel)
{
    const Achat* achat = achatAPayer(appel.parties.at(0));
    if (!achat)
        return paiementInconnu();
    // The amount is split into euros and two-digit cents: 1440 gives "14,40" and 400 gives "4,00".
    // The form has no action, so the browser posts to the page's own address, which the route
    // table sends to `payer`.
    return ReponseHttp::page(200,
        u"<!doctype html><meta charset=\"utf-8\"><title>Paiement</title><h1>%1 crédits</h1><p>%2,%3 €</p>"
        "<form method=\"post\"><button type=\"submit\">Payer</button></form>"_s.arg(achat->credits)
            .arg(achat->montant / 100)
            .arg(achat->montant % 100, 2, 10, QChar(u'0')));
}

ReponseHttp ServiceSimule::payer(Appel& appel)
{
    Achat* achat = achatAPayer(appel.parties.at(0));
    if (!achat)
        return paiementInconnu();
    // Paying again shows the same page but adds nothing: the date, once set, guards the credits
    // against a repeated form.
    if (!achat->payeLe) {
        achat->payeLe = maintenant();
        comptes[paiements.value(achat->id)].solde += achat->credits;
    }
    return ReponseHttp::page(
        200, u"<!doctype html><meta charset=\"utf-8\"><title>Paiement</title><p>Paiement reçu.</p>"_s);
}

ReponseHttp ServiceSimule::lireAchats(Appel& appel)
{
    QJsonArray achats;
    // `commander` appends, so walking backwards lists the newest purchase first.
    for (auto it = appel.compte->achats.crbegin(); it != appel.compte->achats.crend(); ++it) {
        QJsonObject element{{u"credits"_s, it->credits}, {u"amount_cents"_s, it->montant},
            {u"status"_s, it->payeLe ? u"paid"_s : u"pending"_s},
            {u"created_at"_s, OutilsDuService::texteDeDate(it->creeLe)}, {u"pack_id"_s, it->pack}};
        if (it->payeLe)
            element.insert(u"paid_at"_s, OutilsDuService::texteDeDate(*it->payeLe));
        achats.append(element);
    }
    return ReponseHttp::json(200, QJsonObject{{u"purchases"_s, achats}});
}

ReponseHttp ServiceSimule::ecrireAuSupport(Appel& appel)
{
    // The address comes from the body even when a token is sent, since this route also serves
    // callers without an account.
    const QString email = LectureJson::texte(appel.corps.value(u"email")).value_or(QString()).trimmed();
    if (!OutilsDuService::adresseBienFormee(email))
        return ErreursDuService::refus(u"email_invalide"_s);
    // Counted without the surrounding blanks: 9 characters are refused, 10 pass.
    if (LectureJson::texte(appel.corps.value(u"message")).value_or(QString()).trimmed().size() < 10)
        return ErreursDuService::refus(u"message_trop_court"_s);
    if (appel.corps.contains(u"piece"_s)) {
        const QJsonObject piece = appel.corps.value(u"piece").toObject();
        const auto nom = LectureJson::texte(piece.value(u"nom"));
        const auto base64 = LectureJson::texte(piece.value(u"base64"));
        // Characters outside Latin-1 become "?", which is not base64, so they make the decoding
        // fail instead of being skipped. A `piece` that is not an object has no `nom` and is
        // refused below as well.
        const auto octets = QByteArray::fromBase64Encoding(
            base64.value_or(QString()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!nom || !base64 || !octets)
            return ErreursDuService::refus(u"requete_invalide"_s, u"Pièce jointe mal formée."_s);
        // The limit applies to the decoded bytes, not to the base64 text, which is about a third
        // longer. Exactly 4 MiB still passes.
        if (octets.decoded.size() > tailleMaximaleDePiece)
            return ErreursDuService::refus(u"piece_trop_lourde"_s);
    }
    return ReponseHttp::json(200, QJsonObject{{u"envoye"_s, true}});
}
