// SPDX-License-Identifier: GPL-3.0-or-later
// Batches: credits reserved at the opening, one charged per new request, the rest released at the
// close; a repeated idempotency key gets the fields kept for it, without a new charge.
#include "service-standin/ServiceSimule.h"

#include "service-standin/ErreursDuService.h"
#include "service-standin/LectureJson.h"
#include "service-standin/Redacteur.h"

#include <QUuid>

#include <variant>

using namespace Qt::StringLiterals;

namespace {

// The limits the service puts on what it is asked to write or translate.
constexpr qint64 motsClesMaximum = 80;
constexpr qint64 legendeMaximale = 2500;
constexpr qint64 titreMaximal = 300;

ReponseHttp langueInconnue(const QString& langue)
{
    return ErreursDuService::refus(u"langue_inconnue"_s, u"langue « %1 » non prise en charge"_s.arg(langue));
}

ReponseHttp requeteInvalide(const QString& raison)
{
    return ErreursDuService::refus(u"requete_invalide"_s, raison);
}

// The variant carries the verdict: a ReponseHttp is a refusal to send back as it is, a QJsonObject
// holds the fields, and travailDuLot charges a credit for the second kind alone.
std::variant<ReponseHttp, QJsonObject> champsDAnalyse(const QJsonObject& corps)
{
    // A missing or non-text value becomes an empty string here, decodes to nothing and is caught
    // by the isEmpty test below. Without the abort option, Qt would skip the invalid characters
    // and decode what remains.
    const auto image
        = QByteArray::fromBase64Encoding(LectureJson::texte(corps.value(u"imageBase64")).value_or(QString()).toLatin1(),
            QByteArray::AbortOnBase64DecodingErrors);
    if (!image || image.decoded.isEmpty())
        return requeteInvalide(u"\"imageBase64\" illisible."_s);
    if (!LectureJson::texte(corps.value(u"mediaType")).value_or(QString()).startsWith(u"image/"))
        return requeteInvalide(u"\"mediaType\" doit être un type d'image."_s);
    const QJsonValue contexte = corps.value(u"context");
    if (!contexte.isObject())
        return requeteInvalide(u"\"context\" doit être un objet."_s);
    const QString langue = LectureJson::texte(contexte[u"language"]).value_or(QString());
    if (!Redacteur::langues().contains(langue))
        return langueInconnue(langue);
    const auto legende = LectureJson::entier(contexte[u"captionMaxChars"]);
    const auto motsCles = LectureJson::entier(contexte[u"targetTagCount"]);
    const auto existants = LectureJson::textes(contexte[u"photo"][u"existingTags"]);
    // Both numbers must be readable before they are compared. A caption limit goes from 1 to 2500
    // and a tag count from 0 to 80, so asking for no tags is accepted. The existing tags count
    // only when textes could read them: 80 pass, 81 are refused.
    if (!legende || *legende < 1 || *legende > legendeMaximale || !motsCles || *motsCles < 0
        || *motsCles > motsClesMaximum || (existants && existants->size() > motsClesMaximum)) {
        return requeteInvalide(u"Champ hors des limites : 80 mots-clés, 2 500 caractères de légende."_s);
    }
    return Redacteur::analyse(image.decoded, langue, *legende, *motsCles);
}

std::variant<ReponseHttp, QJsonObject> champsDeTraduction(const QJsonObject& corps)
{
    // The source language is checked first, so when both are unsupported the refusal names "from".
    for (const char16_t* sens : {u"from", u"to"}) {
        const QString langue = LectureJson::texte(corps.value(QStringView(sens))).value_or(QString());
        if (!Redacteur::langues().contains(langue))
            return langueInconnue(langue);
    }
    const auto titre = LectureJson::texte(corps.value(u"title"));
    const auto legende = LectureJson::texte(corps.value(u"caption"));
    const auto motsCles = LectureJson::textes(corps.value(u"keywords"));
    // Each of the three fields may be left out. An empty optional alone can't tell an absent field
    // from one of the wrong type, hence the look at contains.
    if ((corps.contains(u"title"_s) && !titre) || (corps.contains(u"caption"_s) && !legende)
        || (corps.contains(u"keywords"_s) && !motsCles))
        return requeteInvalide(u"\"title\", \"caption\" et \"keywords\" : des textes."_s);
    // QString sizes count UTF-16 units, so a character outside the basic plane, such as most
    // emoji, counts for two.
    if ((titre && titre->size() > titreMaximal) || (legende && legende->size() > legendeMaximale)
        || (motsCles && motsCles->size() > motsClesMaximum))
        return requeteInvalide(u"Champ hors des limites : 80 mots-clés, 2 500 caractères de légende, 300 de titre."_s);
    return Redacteur::traduction(
        corps.value(u"from").toString(), corps.value(u"to").toString(), titre, legende, motsCles);
}

} // namespace

// Adds up what is left in the account's open batches. These credits have already left solde, so
// the total comes on top of the balance: a batch opened for 10 with 3 charged adds 7.
qint64 ServiceSimule::creditsReserves(const Compte& compte) const
{
    qint64 total = 0;
    for (const Lot& lot : lots) {
        if (lot.email == compte.email && !lot.ferme)
            total += lot.reste;
    }
    return total;
}

// A batch of another account gives null just as an unknown id does, so callers answer both alike.
// The pointer leads to the entry in lots itself, which is how callers change it. The call needs at
// least one path part and a non-null compte.
ServiceSimule::Lot* ServiceSimule::lotDe(const Appel& appel)
{
    const auto it = lots.find(appel.parties.at(0));
    return it != lots.end() && it->email == appel.compte->email ? &*it : nullptr;
}

// Moves credits from the balance to the new batch: with a balance of 10 and a photoCount of 4, the
// batch holds 4 and the reply gives 4 as "reserved" and 6 as "credits".
ReponseHttp ServiceSimule::ouvrirLot(Appel& appel)
{
    const auto nombre = LectureJson::entier(appel.corps.value(u"photoCount"));
    if (!nombre || *nombre < 1 || *nombre > photosParLot)
        return requeteInvalide(u"\"photoCount\" doit être un entier de 1 à %1."_s.arg(photosParLot));
    Compte& compte = *appel.compte;
    // A count equal to the balance passes and brings it to 0.
    if (*nombre > compte.solde) {
        return ErreursDuService::refus(
            u"solde_insuffisant"_s, {}, QJsonObject{{u"required"_s, *nombre}, {u"available"_s, compte.solde}});
    }
    compte.solde -= *nombre;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    lots.insert(id, Lot{compte.email, *nombre, false, {}, {}});
    return ReponseHttp::json(200,
        QJsonObject{{u"batchId"_s, id}, {u"reserved"_s, *nombre}, {u"credits"_s, compte.solde},
            {u"analysis"_s,
                QJsonObject{{u"maxImageEdge"_s, 1092}, {u"jpegQuality"_s, 0.72}, {u"concurrency"_s, 4},
                    {u"warmupFirst"_s, true}}}});
}

// Closing a closed batch releases nothing more and still answers, so a close whose reply was lost
// can be sent again.
ReponseHttp ServiceSimule::fermerLot(Appel& appel)
{
    Lot* lot = lotDe(appel);
    if (!lot)
        return ErreursDuService::refus(u"lot_introuvable"_s);
    // The text must be there even for a batch already closed, but its content has no effect.
    if (!LectureJson::texte(appel.corps.value(u"reason")))
        return requeteInvalide(u"\"reason\" doit être un texte."_s);
    // Read before reste is cleared below. A batch opened for 4 with 1 charged gives 3 back to the
    // balance.
    const qint64 libere = lot->ferme ? 0 : lot->reste;
    appel.compte->solde += libere;
    lot->reste = 0;
    lot->ferme = true;
    return ReponseHttp::json(200, QJsonObject{{u"released"_s, libere}, {u"available"_s, appel.compte->solde}});
}

// Shared by analyser and traduire, which choose the table of kept results and the function that
// checks the body and writes the fields. As the tables are separate, one key can serve once for an
// analysis and once for a translation, each charged.
ReponseHttp ServiceSimule::travailDuLot(Appel& appel, QHash<QString, QJsonObject> Lot::*resultats,
    std::variant<ReponseHttp, QJsonObject> (*rediger)(const QJsonObject& corps))
{
    Lot* lot = lotDe(appel);
    if (!lot)
        return ErreursDuService::refus(u"lot_introuvable"_s);
    const QString cle = LectureJson::texte(appel.corps.value(u"idempotencyKey")).value_or(QString());
    if (cle.isEmpty())
        return requeteInvalide(u"\"idempotencyKey\" manque."_s);
    // Searched before the closed and exhausted tests, so a repeated request still gets its fields
    // after the close or once the reservation is used up. The key alone decides: the rest of the
    // body is not looked at.
    if (const auto garde = (lot->*resultats).constFind(cle); garde != (lot->*resultats).cend()) {
        return ReponseHttp::json(
            200, QJsonObject{{u"fields"_s, *garde}, {u"creditsCharged"_s, 0}, {u"credits"_s, appel.compte->solde}});
    }
    if (lot->ferme)
        return ErreursDuService::refus(u"lot_ferme"_s);

    // Done before the charge: a refused body costs nothing and keeps nothing under its key, which
    // can be sent again with a corrected body.
    const std::variant<ReponseHttp, QJsonObject> redaction = rediger(appel.corps);
    if (const auto* refus = std::get_if<ReponseHttp>(&redaction))
        return *refus;
    // Keeps reste from going below zero. Coming after the body's checks, it lets an invalid body
    // get its own refusal even when no credit is left.
    if (lot->reste == 0)
        return ErreursDuService::refus(u"reservation_epuisee"_s);
    // Only the reservation goes down. The balance paid at the opening, so "credits" in the reply
    // is the same before and after this charge.
    --lot->reste;
    const QJsonObject& champs = std::get<QJsonObject>(redaction);
    (lot->*resultats).insert(cle, champs);
    return ReponseHttp::json(
        200, QJsonObject{{u"fields"_s, champs}, {u"creditsCharged"_s, 1}, {u"credits"_s, appel.compte->solde}});
}

ReponseHttp ServiceSimule::analyser(Appel& appel)
{
    return travailDuLot(appel, &Lot::analyses, champsDAnalyse);
}

ReponseHttp ServiceSimule::traduire(Appel& appel)
{
    return travailDuLot(appel, &Lot::traductions, champsDeTraduction);
}
