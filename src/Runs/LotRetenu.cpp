// SPDX-License-Identifier: GPL-3.0-or-later
// The held-batch record and its stored form.
#include "Runs/LotRetenu.h"

#include "platform/Store/IdentifiantEnMajuscules.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC, the origin of stored dates.
constexpr double origineDesDates = 978307200.0;

// An identifier in its 36-character form (either case), the nil identifier included.
std::optional<QUuid> identifiantDepuis(const QJsonValue& valeur)
{
    // toString gives an empty string for a value that is not a string, so the length test alone
    // would refuse it; isString states the rule outright. The 36 characters leave out the braced
    // form, 38 characters long, which QUuid would also parse.
    const QString texte = valeur.toString();
    if (!valeur.isString() || texte.size() != 36)
        return std::nullopt;
    const QUuid identifiant = QUuid::fromString(texte);
    // fromString answers the nil identifier for text it cannot parse, so a nil result counts as
    // read only when the text spells nil itself.
    if (identifiant.isNull() && texte != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return identifiant;
}

std::optional<LotRetenu::Sorte> sorteDepuis(const QJsonValue& valeur)
{
    // Compares with rawValue, so that reading and writing share one spelling. A new kind must be
    // added to this list, or its records would not read.
    for (const auto sorte : {LotRetenu::Sorte::analyse, LotRetenu::Sorte::traduction}) {
        if (valeur.isString() && valeur.toString() == rawValue(sorte))
            return sorte;
    }
    return std::nullopt;
}

// A whole number stored as a JSON number.
std::optional<qint64> entierDepuis(const QJsonValue& valeur)
{
    if (!valeur.isDouble())
        return std::nullopt;
    const double nombre = valeur.toDouble();
    // Refuses 20.5, which truncates to 20, and magnitudes above 9.0e15. That bound lies below
    // 2^53, up to which a double holds every whole number exactly, so the cast loses nothing.
    if (nombre != std::trunc(nombre) || std::abs(nombre) > 9.0e15)
        return std::nullopt;
    return qint64(nombre);
}

} // namespace

QString rawValue(LotRetenu::Sorte sorte)
{
    // Any kind other than analyse comes out as "traduction"; a third kind would need its own
    // branch here.
    return sorte == LotRetenu::Sorte::analyse ? u"analyse"_s : u"traduction"_s;
}

const QString& LotRetenu::cle()
{
    static const QString nom = u"lotsOuvertsParCetteApp"_s;
    return nom;
}

const QString& LotRetenu::ancienneCle()
{
    static const QString nom = u"lotOuvertParCetteApp"_s;
    return nom;
}

LotRetenu LotRetenu::nouveau(
    const QString& id, Sorte sorte, const QString& email, const QString& langue, bool remplacer, qint64 plafondMotsCles)
{
    // Positional, in the order the fields are declared: moving a field in the struct means moving
    // it here and in depuisJSON. The address is normalised because the recovery pass compares it
    // with the account's own trimmed, lower-cased address.
    return {id, sorte, email.trimmed().toLower(), QDateTime::currentDateTimeUtc(), langue, remplacer, plafondMotsCles,
        false, {}};
}

std::optional<QJsonObject> LotRetenu::versJSON() const
{
    if (!ouvertLe.isValid())
        return std::nullopt;
    QJsonArray photos;
    for (const QUuid& photo : enVol)
        photos.append(identifiantEnMajuscules(photo));
    return QJsonObject{
        {u"id"_s, id},
        {u"sorte"_s, rawValue(sorte)},
        {u"compte"_s, compte},
        {u"ouvertLe"_s, double(ouvertLe.toMSecsSinceEpoch()) / 1000.0 - origineDesDates},
        {u"langue"_s, langue},
        {u"remplacer"_s, remplacer},
        {u"plafondMotsCles"_s, plafondMotsCles},
        {u"ferme"_s, ferme},
        {u"enVol"_s, photos},
    };
}

std::optional<LotRetenu> LotRetenu::depuisJSON(const QJsonValue& valeur)
{
    if (!valeur.isObject())
        return std::nullopt;
    const QJsonObject objet = valeur.toObject();
    // Tells a missing or wrongly typed text, which gives none, from an empty one, which is
    // accepted.
    const auto texte = [&](const QString& cle) -> std::optional<QString> {
        const QJsonValue v = objet.value(cle);
        return v.isString() ? std::optional(v.toString()) : std::nullopt;
    };
    const auto id = texte(u"id"_s);
    const auto sorte = sorteDepuis(objet.value(u"sorte"));
    const auto compte = texte(u"compte"_s);
    const QJsonValue ouvertLe = objet.value(u"ouvertLe");
    const auto langue = texte(u"langue"_s);
    const QJsonValue remplacer = objet.value(u"remplacer");
    const auto plafond = entierDepuis(objet.value(u"plafondMotsCles"));
    const QJsonValue ferme = objet.value(u"ferme");
    const QJsonValue enVol = objet.value(u"enVol");
    // A missing key reads as an undefined value, which fails each of these type tests, so absence
    // and a wrong type are refused alike.
    if (!id || !sorte || !compte || !ouvertLe.isDouble() || !langue || !remplacer.isBool() || !plafond
        || !ferme.isBool() || !enVol.isArray())
        return std::nullopt;

    // Rounds to the nearest millisecond, since the subtraction made on writing can leave a tiny
    // fraction: 1.5 gives back 978307201500.
    LotRetenu lot{*id, *sorte, *compte,
        QDateTime::fromMSecsSinceEpoch(std::llround((ouvertLe.toDouble() + origineDesDates) * 1000.0), Qt::UTC),
        *langue, remplacer.toBool(), *plafond, ferme.toBool(), {}};
    // One identifier that does not read refuses the whole record rather than shortening its
    // in-flight list; lireLaListe then keeps the entry aside as it was stored.
    for (const QJsonValue& photo : enVol.toArray()) {
        const auto identifiant = identifiantDepuis(photo);
        if (!identifiant)
            return std::nullopt;
        lot.enVol.append(*identifiant);
    }
    return lot;
}
