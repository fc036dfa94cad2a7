// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/EditorialPayload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <array>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Refus = EditorialPayload::Refus;
using Motif = Refus::Motif;

// One row of the tables below: the JSON member name and the record field it maps to. json() and
// lire() walk the same rows, so a name cannot differ between writing and reading, and a new field
// needs a single row to be handled by both.
template <class T>
struct Membre {
    QLatin1StringView nom;
    T EditorialPayload::*champ;
};

// These members are handled by name instead of through a table: the version is the only integer,
// and the others hold values whose types the tables do not cover. cleTitre, cleLegende and
// cleMotsCles are looked up inside a sheet, so "titre" there does not clash with the top-level
// "titre" of textesOptionnels.
constexpr QLatin1StringView cleVersion = "version"_L1;
constexpr QLatin1StringView clePersonnes = "personnes"_L1;
constexpr QLatin1StringView cleAutresLangues = "autresLangues"_L1;
constexpr QLatin1StringView cleTitre = "titre"_L1;
constexpr QLatin1StringView cleLegende = "legende"_L1;
constexpr QLatin1StringView cleMotsCles = "motsCles"_L1;

// The required members besides "version", and the optional ones besides "personnes" and
// "autresLangues".
constexpr std::array<Membre<QString>, 15> textesRequis{{
    {"captionEN"_L1, &EditorialPayload::captionEN},
    {"captionFR"_L1, &EditorialPayload::captionFR},
    {"descriptionEN"_L1, &EditorialPayload::descriptionEN},
    {"descriptionFR"_L1, &EditorialPayload::descriptionFR},
    {"city"_L1, &EditorialPayload::city},
    {"region"_L1, &EditorialPayload::region},
    {"country"_L1, &EditorialPayload::country},
    {"contextNote"_L1, &EditorialPayload::contextNote},
    {"primaryCategory"_L1, &EditorialPayload::primaryCategory},
    {"secondaryCategory"_L1, &EditorialPayload::secondaryCategory},
    {"peopleCount"_L1, &EditorialPayload::peopleCount},
    {"licenseType"_L1, &EditorialPayload::licenseType},
    {"restrictions"_L1, &EditorialPayload::restrictions},
    {"pseudonym"_L1, &EditorialPayload::pseudonym},
    {"notes"_L1, &EditorialPayload::notes},
}};
// The size is written by hand in each table. Too many rows do not compile, but too few leave a
// trailing row with an empty name and a null member pointer, which the loops would then
// dereference. Change the size together with the rows.
constexpr std::array<Membre<QStringList>, 4> listesRequises{{
    {"tagsEN"_L1, &EditorialPayload::tagsEN},
    {"tagsFR"_L1, &EditorialPayload::tagsFR},
    {"manualTags"_L1, &EditorialPayload::manualTags},
    {"superTags"_L1, &EditorialPayload::superTags},
}};
// With "version", the 15 texts and the 4 lists, these 4 complete the 24 required members.
constexpr std::array<Membre<bool>, 4> booleens{{
    {"modelRelease"_L1, &EditorialPayload::modelRelease},
    {"propertyRelease"_L1, &EditorialPayload::propertyRelease},
    {"exclusive"_L1, &EditorialPayload::exclusive},
    {"editorialOnly"_L1, &EditorialPayload::editorialOnly},
}};
// These 19, plus "personnes" and "autresLangues", make the 21 optional members.
constexpr std::array<Membre<std::optional<QString>>, 19> textesOptionnels{{
    {"lieuPrecis"_L1, &EditorialPayload::lieuPrecis},
    {"titre"_L1, &EditorialPayload::titre},
    {"titreFR"_L1, &EditorialPayload::titreFR},
    {"nomOrigine"_L1, &EditorialPayload::nomOrigine},
    {"fonctionAuteur"_L1, &EditorialPayload::fonctionAuteur},
    {"credit"_L1, &EditorialPayload::credit},
    {"source"_L1, &EditorialPayload::source},
    {"copyright"_L1, &EditorialPayload::copyright},
    {"urlDroits"_L1, &EditorialPayload::urlDroits},
    {"contactEmail"_L1, &EditorialPayload::contactEmail},
    {"contactSite"_L1, &EditorialPayload::contactSite},
    {"contactTelephone"_L1, &EditorialPayload::contactTelephone},
    {"codePays"_L1, &EditorialPayload::codePays},
    {"evenement"_L1, &EditorialPayload::evenement},
    {"genre"_L1, &EditorialPayload::genre},
    {"instructions"_L1, &EditorialPayload::instructions},
    {"referenceTravail"_L1, &EditorialPayload::referenceTravail},
    {"redacteur"_L1, &EditorialPayload::redacteur},
    {"sourceNumerique"_L1, &EditorialPayload::sourceNumerique},
}};

// --- Writing ---

// Compact, members sorted by name at every level (QJsonObject keeps them so), "/" unescaped,
// non-ASCII as UTF-8.
QString texteDe(const QJsonObject& objet)
{
    return QString::fromUtf8(QJsonDocument(objet).toJson(QJsonDocument::Compact));
}

// Keeps the difference between absent and empty: an absent title gives no member, an empty one
// gives "titre":"". A sheet with nothing present still appears under its code, as in {"de":{}},
// and lireBlocs reads it back as a sheet with three absent values.
QJsonObject objetDesBlocs(const EditorialPayload::Blocs& blocs)
{
    QJsonObject objet;
    for (auto it = blocs.cbegin(); it != blocs.cend(); ++it) {
        QJsonObject fiche;
        if (it->titre)
            fiche.insert(cleTitre, *it->titre);
        if (it->legende)
            fiche.insert(cleLegende, *it->legende);
        if (it->motsCles)
            fiche.insert(cleMotsCles, QJsonArray::fromStringList(*it->motsCles));
        objet.insert(it.key(), fiche);
    }
    return objet;
}

// --- Reading ---

// Reads the members of one JSON object, stopping at the first deviation.
class Lecteur {
public:
    // The path is the prefix used in refusals: empty at the root, "autresLangues.de" for a sheet,
    // so that a bad title is reported as "autresLangues.de.titre".
    Lecteur(const QJsonObject& objet, QString chemin) : objet_(objet), chemin_(std::move(chemin)) {}

    // The first refusal met, or none. It is never cleared by a later read, so a caller can chain
    // reads and test once at the end; until it has done so, the outputs may be only partly filled.
    [[nodiscard]] const std::optional<Refus>& refus() const { return refus_; }

    void texte(QLatin1StringView nom, QString& sortie)
    {
        if (const auto valeur = requis(nom))
            lireTexte(*valeur, nom, sortie);
    }
    void liste(QLatin1StringView nom, QStringList& sortie)
    {
        if (const auto valeur = requis(nom))
            lireListe(*valeur, nom, sortie);
    }
    void booleen(QLatin1StringView nom, bool& sortie)
    {
        // When this is empty, requis() has either just recorded the refusal or found an earlier
        // one, so there is nothing to add here.
        const auto valeur = requis(nom);
        if (!valeur)
            return;
        // The type is tested first because toBool() gives false for anything that is not a
        // Boolean: a 1 or a "true" would otherwise pass silently as false.
        if (!valeur->isBool())
            return refuser(nom, u"a Boolean"_s);
        sortie = valeur->toBool();
    }
    void entier(QLatin1StringView nom, qint64& sortie)
    {
        const auto valeur = requis(nom);
        if (!valeur)
            return;
        // JSON numbers read as doubles: an integer is a finite one without fraction, within range.
        const double nombre = valeur->toDouble();
        // The range is not symmetric: -2^63 is a valid qint64 and is accepted, while 2^63 is one
        // past the largest and is refused. Both bounds are exact as doubles, so the comparisons
        // involve no rounding of the limits.
        constexpr double borne = 9223372036854775808.0; // 2^63
        if (!valeur->isDouble() || !std::isfinite(nombre) || std::trunc(nombre) != nombre || nombre < -borne
            || nombre >= borne)
            return refuser(nom, u"an integer"_s);
        sortie = valeur->toInteger();
    }
    void texteOptionnel(QLatin1StringView nom, std::optional<QString>& sortie)
    {
        // emplace() makes the output present before the type is checked. A value of the wrong type
        // therefore leaves an empty but present text, which does not matter because lire() drops
        // the whole record on a refusal.
        if (const auto valeur = optionnel(nom))
            lireTexte(*valeur, nom, sortie.emplace());
    }
    void listeOptionnelle(QLatin1StringView nom, std::optional<QStringList>& sortie)
    {
        if (const auto valeur = optionnel(nom))
            lireListe(*valeur, nom, sortie.emplace());
    }
    void blocsOptionnels(QLatin1StringView nom, std::optional<EditorialPayload::Blocs>& sortie)
    {
        const auto valeur = optionnel(nom);
        if (!valeur)
            return;
        if (!valeur->isObject())
            return refuser(nom, u"an object"_s);
        // An empty object gives a present, empty map, not an absent one. reprendreLangues() relies
        // on this to tell a record that carries no sheets from one that says nothing about them.
        lireBlocs(valeur->toObject(), chemin(nom), sortie.emplace());
    }

    // Every member an object of sheets, each read like the sheets of "autresLangues".
    void lireBlocs(const QJsonObject& objet, const QString& cheminDesBlocs, EditorialPayload::Blocs& sortie)
    {
        // Works on the object it is given, not on objet_; from the reader it uses only the
        // refusal. The loop stops as soon as one is recorded, so one bad sheet refuses the whole
        // set.
        for (auto it = objet.constBegin(); it != objet.constEnd() && !refus_; ++it) {
            // In a pv:Langues text the sheets sit at the root and the path starts with the code,
            // as in "de.titre"; within a record it starts with "autresLangues.de".
            const QString cheminDuBloc = cheminDesBlocs.isEmpty() ? it.key() : cheminDesBlocs + u'.' + it.key();
            if (!it->isObject()) {
                refus_ = Refus{Motif::mauvaisType, cheminDuBloc, u"an object"_s};
                return;
            }
            Lecteur fiche(it->toObject(), cheminDuBloc);
            EditorialPayload::FicheDuBloc bloc;
            fiche.texteOptionnel(cleTitre, bloc.titre);
            fiche.texteOptionnel(cleLegende, bloc.legende);
            fiche.listeOptionnelle(cleMotsCles, bloc.motsCles);
            // The sheet has its own reader, so its refusal must be brought back here. The loop
            // condition ensures refus_ was empty, so no earlier refusal is overwritten.
            refus_ = fiche.refus();
            // Also runs for a refused sheet; both callers discard the map in that case.
            sortie.insert(it.key(), std::move(bloc));
        }
    }

private:
    [[nodiscard]] QString chemin(QLatin1StringView nom) const
    {
        return chemin_.isEmpty() ? QString(nom) : chemin_ + u'.' + nom;
    }
    void refuser(QLatin1StringView nom, const QString& typeAttendu)
    {
        refus_ = Refus{Motif::mauvaisType, chemin(nom), typeAttendu};
    }
    // The value of a member that must be there; none (and a refusal) when it is missing or null.
    std::optional<QJsonValue> requis(QLatin1StringView nom)
    {
        // Once something has been refused, later reads do nothing and leave their outputs as they
        // were. This is what keeps the first deviation as the one reported.
        if (refus_)
            return std::nullopt;
        const QJsonValue valeur = objet_.value(nom);
        if (valeur.isUndefined() || valeur.isNull()) {
            refus_ = Refus{Motif::membreManquant, chemin(nom), {}};
            return std::nullopt;
        }
        return valeur;
    }
    // The value of a member that may be missing or null (none then).
    std::optional<QJsonValue> optionnel(QLatin1StringView nom)
    {
        // Same stop as in requis(), so that an optional member of the wrong type cannot replace an
        // earlier refusal.
        if (refus_)
            return std::nullopt;
        const QJsonValue valeur = objet_.value(nom);
        if (valeur.isUndefined() || valeur.isNull())
            return std::nullopt;
        return valeur;
    }
    void lireTexte(const QJsonValue& valeur, QLatin1StringView nom, QString& sortie)
    {
        if (!valeur.isString())
            return refuser(nom, u"a string"_s);
        sortie = valeur.toString();
    }
    void lireListe(const QJsonValue& valeur, QLatin1StringView nom, QStringList& sortie)
    {
        if (!valeur.isArray())
            return refuser(nom, u"an array of strings"_s);
        const QJsonArray elements = valeur.toArray();
        sortie.reserve(elements.size());
        for (qsizetype i = 0; i < elements.size(); ++i) {
            if (!elements.at(i).isString()) {
                // The index counts from 0: a number in third place of "tagsEN" is reported as
                // "tagsEN[2]". Elements before it are already in the output.
                refus_ = Refus{Motif::mauvaisType, chemin(nom) + u'[' + QString::number(i) + u']', u"a string"_s};
                return;
            }
            sortie.append(elements.at(i).toString());
        }
    }

    const QJsonObject& objet_;
    QString chemin_;
    std::optional<Refus> refus_;
};

// The text as a JSON object, or why it is not one.
std::variant<QJsonObject, Refus> objetJSON(const QString& texte)
{
    QJsonParseError erreur;
    // The offset in the parser's error counts bytes of this UTF-8 form, not characters of the
    // QString: each "é" before the error moves it by two.
    const QJsonDocument document = QJsonDocument::fromJson(texte.toUtf8(), &erreur);
    if (erreur.error != QJsonParseError::NoError)
        return Refus{Motif::pasDuJSON, {}, erreur.errorString() + u" at offset "_s + QString::number(erreur.offset)};
    // A top-level array such as [] parses without error and is refused here, with a reason of its
    // own.
    if (!document.isObject())
        return Refus{Motif::pasUnObjet, {}, {}};
    return document.object();
}

} // namespace

QString EditorialPayload::Refus::description() const
{
    // There is no default, so a compiler that checks enumerations can point out a new reason left
    // unhandled. mauvaisType leaves the switch to reach the final return, which gives lines such
    // as: member "tagsEN[2]" is not a string.
    switch (motif) {
    case Motif::pasDuJSON: return u"not JSON: "_s + detail;
    case Motif::pasUnObjet: return u"not a JSON object"_s;
    case Motif::membreManquant: return u"required member \""_s + membre + u"\" is missing"_s;
    case Motif::mauvaisType: break;
    }
    return u"member \""_s + membre + u"\" is not "_s + detail;
}

QString EditorialPayload::json() const
{
    QJsonObject objet;
    // The order of insertion has no effect on the text, since QJsonObject sorts its members.
    objet.insert(cleVersion, version);
    for (const auto& [nom, champ] : textesRequis)
        objet.insert(nom, this->*champ);
    for (const auto& [nom, champ] : listesRequises)
        objet.insert(nom, QJsonArray::fromStringList(this->*champ));
    for (const auto& [nom, champ] : booleens)
        objet.insert(nom, this->*champ);
    for (const auto& [nom, champ] : textesOptionnels) {
        // Tests presence, not content: a present but empty text is written as "", and reads back
        // as present.
        if (const auto& valeur = this->*champ)
            objet.insert(nom, *valeur);
    }
    if (personnes)
        objet.insert(clePersonnes, QJsonArray::fromStringList(*personnes));
    // A present but empty map is written as "autresLangues":{}, unlike in languesJSON(), which
    // gives no text for it.
    if (autresLangues)
        objet.insert(cleAutresLangues, objetDesBlocs(*autresLangues));
    return texteDe(objet);
}

std::optional<QString> EditorialPayload::languesJSON() const
{
    if (!autresLangues || autresLangues->isEmpty())
        return std::nullopt;
    return texteDe(objetDesBlocs(*autresLangues));
}

std::optional<QString> EditorialPayload::languesAEcrireSurPlace(const std::optional<QString>& languesDuFichier) const
{
    // Three outcomes: the record has sheets, and they are written; it has none but the old text
    // holds at least one, and "{}" replaces them; otherwise nothing. An old text that is itself
    // "{}" or cannot be read counts as holding none, so it gives nothing.
    if (auto langues = languesJSON())
        return langues;
    if (languesDepuisJSON(languesDuFichier))
        return u"{}"_s;
    return std::nullopt;
}

std::variant<EditorialPayload, EditorialPayload::Refus> EditorialPayload::lire(const QString& texte)
{
    auto objet = objetJSON(texte);
    if (auto* refus = std::get_if<Refus>(&objet))
        return std::move(*refus);
    // The reader refers to the object held by the variant, which must stay in place until the last
    // read.
    Lecteur lecteur(std::get<QJsonObject>(objet), {});
    EditorialPayload payload;
    // The order of these reads decides which deviation is reported when there are several:
    // version, texts, lists, Booleans, then the optional members. If "notes" is missing and
    // "tagsEN" is a number, the refusal names "notes".
    lecteur.entier(cleVersion, payload.version);
    for (const auto& [nom, champ] : textesRequis)
        lecteur.texte(nom, payload.*champ);
    for (const auto& [nom, champ] : listesRequises)
        lecteur.liste(nom, payload.*champ);
    for (const auto& [nom, champ] : booleens)
        lecteur.booleen(nom, payload.*champ);
    for (const auto& [nom, champ] : textesOptionnels)
        lecteur.texteOptionnel(nom, payload.*champ);
    lecteur.listeOptionnelle(clePersonnes, payload.personnes);
    lecteur.blocsOptionnels(cleAutresLangues, payload.autresLangues);
    // The only check needed, because every read after a refusal is skipped. A partly filled record
    // never leaves this method.
    if (lecteur.refus())
        return *lecteur.refus();
    return payload;
}

std::optional<EditorialPayload> EditorialPayload::depuisJSON(const QString& texte)
{
    auto lu = lire(texte);
    if (auto* payload = std::get_if<EditorialPayload>(&lu))
        return std::move(*payload);
    return std::nullopt;
}

std::optional<EditorialPayload::Blocs> EditorialPayload::languesDepuisJSON(const std::optional<QString>& texte)
{
    if (!texte)
        return std::nullopt;
    const auto objet = objetJSON(*texte);
    const auto* racine = std::get_if<QJsonObject>(&objet);
    if (racine == nullptr)
        return std::nullopt;
    // The root of this text is itself the map of sheets, so lireBlocs() is called directly with an
    // empty path instead of going through a named member.
    Lecteur lecteur(*racine, {});
    Blocs blocs;
    lecteur.lireBlocs(*racine, {}, blocs);
    // A single malformed sheet discards the others too, and {} gives none. Callers can therefore
    // rely on at least one sheet when there is a result.
    if (lecteur.refus() || blocs.isEmpty())
        return std::nullopt;
    return blocs;
}

RepriseDesLangues EditorialPayload::reprendreLangues(
    std::optional<EditorialPayload> payload, const std::optional<QString>& langues)
{
    // Tests presence only: an empty map in the record means that it has no other-language sheets,
    // and it must not be filled from pv:Langues.
    if (!payload || payload->autresLangues)
        return {std::move(payload), false};
    auto blocs = languesDepuisJSON(langues);
    if (!blocs)
        return {std::move(payload), false};
    payload->autresLangues = std::move(*blocs);
    return {std::move(payload), true};
}

QMap<MetadataLanguage, FicheDeLangue> EditorialPayload::fiches() const
{
    QMap<MetadataLanguage, FicheDeLangue> resultat;
    const auto ajouter = [&resultat](MetadataLanguage langue, FicheDeLangue fiche) {
        // Keeps empty sheets out of the result, so a language found in the map has something to
        // show.
        if (!fiche.estVide())
            resultat.insert(langue, std::move(fiche));
    };
    ajouter(MetadataLanguage::anglais, {titre.value_or(QString()), captionEN, tagsEN});
    ajouter(MetadataLanguage::francais, {titreFR.value_or(QString()), captionFR, tagsFR});
    if (!autresLangues)
        return resultat;
    for (auto it = autresLangues->cbegin(); it != autresLangues->cend(); ++it) {
        const auto langue = metadataLanguageDuCode(it.key());
        // English and French come only from their own fields. An "en" sheet in the map would
        // otherwise replace the entry inserted above, since insert() overwrites an existing key.
        if (!langue || *langue == MetadataLanguage::anglais || *langue == MetadataLanguage::francais)
            continue;
        ajouter(*langue,
            {it->titre.value_or(QString()), it->legende.value_or(QString()), it->motsCles.value_or(QStringList())});
    }
    return resultat;
}
