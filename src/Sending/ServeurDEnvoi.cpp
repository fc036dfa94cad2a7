// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/ServeurDEnvoi.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/ComparaisonDeTextes.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Seconds between 1970-01-01 and 2001-01-01 UTC, the reference of dates stored as numbers.
constexpr qint64 ecartDeReferenceMs = 978'307'200'000;

// Empty pieces are dropped, so repeated, leading or trailing separators do not count:
// "/photos//2024/" split on "/" gives "photos" and "2024".
QStringList sansVides(const QString& texte, QChar separateur)
{
    return texte.split(separateur, Qt::SkipEmptyParts);
}

bool estChiffre(char32_t point)
{
    // Takes a whole code point, and follows Unicode's number categories rather than 0 to 9 alone.
    return QChar::isNumber(point);
}

// Rule b of the region: three pieces separated by "-", a first of two characters and a last
// made of digits only ("eu-north-1").
bool estUneRegion(const QString& etiquette)
{
    // "eu-north-1" gives "eu", "north" and "1" and passes; "s3" gives a single piece and fails.
    // The length is counted in code points, not UTF-16 units.
    const QStringList morceaux = sansVides(etiquette, u'-');
    if (morceaux.size() != 3 || morceaux[0].toUcs4().size() != 2)
        return false;
    // Never empty, since sansVides drops empty pieces; all_of would otherwise accept an empty
    // list.
    const QList<uint> dernier = morceaux[2].toUcs4();
    return std::all_of(dernier.begin(), dernier.end(), [](uint point) { return estChiffre(point); });
}

} // namespace

QString ServeurDEnvoi::nomAffiche() const
{
    // A name made only of spaces counts as none. The result is still empty when the address is
    // blank too, a case libelleDuTrousseau handles.
    const QString nomNettoye = nom.trimmed();
    return nomNettoye.isEmpty() ? adresse.trimmed() : nomNettoye;
}

QString ServeurDEnvoi::resume() const
{
    QString detail = adresse;
    // For S3 the first path component, the bucket, says more than the address: "photos/2024" shows
    // as "photos". Without one, the address stays.
    if (protocole == ProtocoleDEnvoi::s3) {
        const QStringList composants = composantsDuChemin();
        if (!composants.isEmpty())
            detail = composants.first();
    }
    QStringList parties{libelle(protocole)};
    if (!detail.isEmpty())
        parties.append(detail);
    return parties.join(u" · "_s);
}

QString ServeurDEnvoi::libelleDuTrousseau() const
{
    const QString affiche = nomAffiche();
    // With neither name nor address, the protocol stands alone rather than in parentheses after
    // nothing.
    if (affiche.isEmpty())
        return u"Pictavo — "_s + libelle(protocole);
    return u"Pictavo — "_s + affiche + u" ("_s + libelle(protocole) + u")"_s;
}

QStringList ServeurDEnvoi::composantsDuChemin() const
{
    return sansVides(cheminDistant, u'/');
}

QString ServeurDEnvoi::regionEffective() const
{
    // What the user typed wins over the address, and keeps its letter case; only the spaces around
    // it go.
    const QString regionTapee = region.trimmed();
    if (!regionTapee.isEmpty())
        return regionTapee;
    // Labels are tried from left to right and the first match ends the search. In
    // "s3.eu-north-1.example.com", "s3" meets neither rule, then "eu-north-1" meets the second.
    // The address is lowered first, so a region found in it is in lower case.
    for (const QString& etiquette : sansVides(adresse.toLower(), u'.')) {
        // At least one character must follow the prefix: "s3-eu-west-1" gives "eu-west-1", while
        // "s3-" alone is passed over.
        if (etiquette.startsWith(u"s3-"_s) && etiquette.toUcs4().size() >= 4)
            return etiquette.mid(3);
        if (estUneRegion(etiquette))
            return etiquette;
    }
    return u"us-east-1"_s;
}

QStringList ServeurDEnvoi::elementsManquants() const
{
    // Filled in a fixed order with translated phrases ready to show; an empty list means nothing
    // is missing. Secrets are not looked at, as they live outside this record.
    QStringList manquants;
    if (adresse.trimmed().isEmpty())
        manquants.append(traduire(u"l'adresse du serveur"_s));
    // serveurDepuisJson accepts any whole number as a port, so a stored 0 or 70000 is reported
    // here instead of making the record unreadable.
    if (port < 1 || port > 65535)
        manquants.append(traduire(u"un port entre 1 et 65535"_s));
    if (utilisateur.trimmed().isEmpty())
        manquants.append(protocole == ProtocoleDEnvoi::s3 ? traduire(u"l'identifiant de clé d'accès"_s)
                                                          : traduire(u"le nom d'utilisateur"_s));
    if (protocole == ProtocoleDEnvoi::sftp && authentificationParCle && nomDeLaCle.isEmpty())
        manquants.append(traduire(u"la clé SSH"_s));
    // Tested on the components, so a path of "/" alone has no bucket either.
    if (protocole == ProtocoleDEnvoi::s3 && composantsDuChemin().isEmpty())
        manquants.append(traduire(u"le nom du bucket"_s));
    return manquants;
}

QString ServeurDEnvoi::cleDeSynchronisation() const
{
    // Lower case here, whereas membresJson writes the same id in upper case: the two texts must
    // not be compared as they stand.
    return u"serveur:"_s + id.toString(QUuid::WithoutBraces).toLower();
}

// Texts go through memeTexte, not plain ==, so qHash has to normalise them the same way. A field
// hashed there but not compared here would let equal records hash differently.
bool operator==(const ServeurDEnvoi& a, const ServeurDEnvoi& b)
{
    return a.id == b.id && memeTexte(a.nom, b.nom) && a.protocole == b.protocole && memeTexte(a.adresse, b.adresse)
        && a.port == b.port && memeTexte(a.utilisateur, b.utilisateur) && memeTexte(a.cheminDistant, b.cheminDistant)
        && a.modePassif == b.modePassif && a.tls == b.tls && memeTexte(a.region, b.region)
        && a.authentificationParCle == b.authentificationParCle && memeTexte(a.nomDeLaCle, b.nomDeLaCle)
        && memeTexte(a.empreinteDeLHote, b.empreinteDeLHote) && a.creeLe == b.creeLe;
}

size_t qHash(const ServeurDEnvoi& s, size_t seed)
{
    // Canonically equivalent texts are equal, so they must hash alike.
    const auto texte = [](const QString& t) { return t.normalized(QString::NormalizationForm_C); };
    QtPrivate::QHashCombine combiner;
    seed = combiner(seed, s.id);
    seed = combiner(seed, texte(s.nom));
    seed = combiner(seed, static_cast<int>(s.protocole));
    seed = combiner(seed, texte(s.adresse));
    seed = combiner(seed, s.port);
    seed = combiner(seed, texte(s.utilisateur));
    seed = combiner(seed, texte(s.cheminDistant));
    seed = combiner(seed, s.modePassif);
    seed = combiner(seed, s.tls);
    seed = combiner(seed, texte(s.region));
    seed = combiner(seed, s.authentificationParCle);
    seed = combiner(seed, texte(s.nomDeLaCle));
    seed = combiner(seed, texte(s.empreinteDeLHote));
    // QDateTime compares instants whatever their time zone, so the hash takes the instant as well.
    seed = combiner(seed, s.creeLe.toMSecsSinceEpoch());
    return seed;
}

// The one list of members behind both versJson and octetsJson. serveurDepuisJson reads these same
// keys, so a field added or renamed here must follow there.
ObjetJsonOrdonne membresJson(const ServeurDEnvoi& s, FormeDeDate forme)
{
    // The ISO form is put in UTC first, which gives it the final "Z" that lireDate asks for, and
    // it drops the milliseconds. The numeric form keeps them: 978307201500 ms since 1970 becomes
    // 1500 / 1000.0 = 1.5 s since 2001.
    const QJsonValue date = forme == FormeDeDate::iso8601
        ? QJsonValue(s.creeLe.toUTC().toString(Qt::ISODate))
        : QJsonValue(static_cast<double>(s.creeLe.toMSecsSinceEpoch() - ecartDeReferenceMs) / 1000.0);
    return {
        {u"id"_s, s.id.toString(QUuid::WithoutBraces).toUpper()},
        {u"nom"_s, s.nom},
        {u"protocole"_s, rawValue(s.protocole)},
        {u"adresse"_s, s.adresse},
        {u"port"_s, s.port},
        {u"utilisateur"_s, s.utilisateur},
        {u"cheminDistant"_s, s.cheminDistant},
        {u"modePassif"_s, s.modePassif},
        {u"tls"_s, s.tls},
        {u"region"_s, s.region},
        {u"authentificationParCle"_s, s.authentificationParCle},
        {u"nomDeLaCle"_s, s.nomDeLaCle},
        {u"empreinteDeLHote"_s, s.empreinteDeLHote},
        {u"creeLe"_s, date},
    };
}

QJsonObject versJson(const ServeurDEnvoi& serveur, FormeDeDate forme)
{
    // QJsonObject sorts its keys, so the order of membresJson is not kept in this form.
    return membresJson(serveur, forme).versObjet();
}

QByteArray octetsJson(const ServeurDEnvoi& serveur, FormeDeDate forme)
{
    return membresJson(serveur, forme).octets();
}

namespace {

// Reads one key at a time: absent or null keeps the default, a value of another type marks the
// whole record unreadable.
class Lecteur {
public:
    explicit Lecteur(const QJsonObject& objet) : objet(objet) {}

    // Only ever goes from true to false, so one check after the last read covers all the fields. A
    // field whose value has the wrong type is left as it was.
    bool lisible = true;

    // The key's value when it is present and not null.
    std::optional<QJsonValue> valeur(const QString& cle) const
    {
        const QJsonValue v = objet.value(cle);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return v;
    }

    void texte(const QString& cle, QString& champ)
    {
        if (const auto v = valeur(cle)) {
            if (v->isString())
                champ = v->toString();
            else
                lisible = false;
        }
    }

    void booleen(const QString& cle, bool& champ)
    {
        if (const auto v = valeur(cle)) {
            if (v->isBool())
                champ = v->toBool();
            else
                lisible = false;
        }
    }

    // A JSON number with no fraction that fits 64 bits.
    void entier(const QString& cle, qint64& champ)
    {
        const auto v = valeur(cle);
        if (!v)
            return;
        const double nombre = v->toDouble(std::numeric_limits<double>::quiet_NaN());
        constexpr qint64 sentinelle = std::numeric_limits<qint64>::min();
        // toInteger returns the sentinel when the value is no whole 64-bit number. 22 comes back
        // as 22; 22.5 comes back as the sentinel while nombre is 22.5, so the record is
        // unreadable. The comparison with nombre lets through a value that really is the sentinel.
        const qint64 n = v->toInteger(sentinelle);
        if (!v->isDouble() || (n == sentinelle && nombre != static_cast<double>(sentinelle)))
            lisible = false;
        else
            champ = n;
    }

private:
    // A copy, so the reader does not depend on the temporary object it is built from.
    QJsonObject objet;
};

bool estUnTexteDUuid(const QString& texte)
{
    // Checked before QUuid::fromString, which gives a null id for bad text instead of an error and
    // also accepts braces.
    static const QRegularExpression forme(
        u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
    return forme.match(texte).hasMatch();
}

std::optional<QDateTime> lireDate(const QJsonValue& v, FormeDeDate forme)
{
    if (forme == FormeDeDate::iso8601) {
        // A date and a time with its offset to UTC, as "2024-05-01T10:00:00Z".
        static const QRegularExpression avecDecalage(u"^\\d{4}-\\d\\d-\\d\\dT.*(Z|[+-]\\d\\d:?\\d\\d)$"_s);
        // Without an offset Qt would read the text as local time, and the same record would give
        // another instant on another machine.
        if (!v.isString() || !avecDecalage.match(v.toString()).hasMatch())
            return std::nullopt;
        const QDateTime date = QDateTime::fromString(v.toString(), Qt::ISODate);
        // The pattern checks only the shape: month 13 passes it and is refused here.
        if (!date.isValid())
            return std::nullopt;
        return date.toUTC();
    }
    if (!v.isDouble())
        return std::nullopt;
    const double secondes = v.toDouble();
    // About ±290 million years: beyond, milliseconds no longer fit 64 bits.
    if (!std::isfinite(secondes) || std::abs(secondes) > 9.0e12)
        return std::nullopt;
    // The reverse of membresJson: 1.5 s gives 1500 + 978307200000 = 978307201500 ms. Rounding
    // rather than truncating recovers the millisecond when the product falls just below it.
    return QDateTime::fromMSecsSinceEpoch(std::llround(secondes * 1000.0) + ecartDeReferenceMs, Qt::UTC);
}

} // namespace

// Absent or null keys keep the defaults of ServeurDEnvoi, and unknown keys are ignored. A bad id,
// protocol or date ends the reading at once; the other fields only mark the reader, which is
// checked at the end.
std::optional<ServeurDEnvoi> serveurDepuisJson(const QJsonValue& json, FormeDeDate forme)
{
    if (!json.isObject())
        return std::nullopt;
    Lecteur lecteur(json.toObject());
    ServeurDEnvoi s;

    if (const auto id = lecteur.valeur(u"id"_s)) {
        if (!id->isString() || !estUnTexteDUuid(id->toString()))
            return std::nullopt;
        s.id = QUuid::fromString(id->toString());
    }
    if (const auto protocole = lecteur.valeur(u"protocole"_s)) {
        const auto lu = protocole->isString() ? depuisRawValue<ProtocoleDEnvoi>(protocole->toString()) : std::nullopt;
        if (!lu)
            return std::nullopt;
        s.protocole = *lu;
    }
    // Must come after the protocol, on which the default depends, and before the "port" key is
    // read, which would otherwise be overwritten.
    s.port = portParDefaut(s.protocole);
    lecteur.entier(u"port"_s, s.port);
    lecteur.texte(u"nom"_s, s.nom);
    lecteur.texte(u"adresse"_s, s.adresse);
    lecteur.texte(u"utilisateur"_s, s.utilisateur);
    lecteur.texte(u"cheminDistant"_s, s.cheminDistant);
    lecteur.booleen(u"modePassif"_s, s.modePassif);
    lecteur.booleen(u"tls"_s, s.tls);
    lecteur.texte(u"region"_s, s.region);
    lecteur.booleen(u"authentificationParCle"_s, s.authentificationParCle);
    lecteur.texte(u"nomDeLaCle"_s, s.nomDeLaCle);
    lecteur.texte(u"empreinteDeLHote"_s, s.empreinteDeLHote);
    if (const auto date = lecteur.valeur(u"creeLe"_s)) {
        const auto lue = lireDate(*date, forme);
        if (!lue)
            return std::nullopt;
        s.creeLe = *lue;
    }
    // A single field of the wrong type refuses the whole record, so no half-read server is
    // returned.
    if (!lecteur.lisible)
        return std::nullopt;
    return s;
}
