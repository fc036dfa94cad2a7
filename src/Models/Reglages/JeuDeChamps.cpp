// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Reglages/JeuDeChamps.h"
#include "platform/Store/IdentifiantEnMajuscules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr QLatin1StringView cleId = "id"_L1;
constexpr QLatin1StringView cleNom = "nom"_L1;
constexpr QLatin1StringView cleNoms = "noms"_L1;
constexpr QLatin1StringView cleLangue = "langue"_L1;
constexpr QLatin1StringView cleSeparateur = "separateur"_L1;
constexpr QLatin1StringView cleVersion = "version"_L1;

// Fields that sets written before version 2 lacked. A named set gains the source when it writes
// the credit; the default set (no name) gains all of these.
constexpr ChampXMP champsAjoutesAuJeuParDefaut[]
    = {ChampXMP::source, ChampXMP::codePays, ChampXMP::autorisationModele, ChampXMP::autorisationPropriete,
        ChampXMP::genre, ChampXMP::categorie, ChampXMP::categoriesSupp, ChampXMP::sourceNumerique};

bool estHexadecimal(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The 36-character canonical form only (8-4-4-4-12 hexadecimal digits of either case): no braces,
// no other layout.
std::optional<QUuid> uuidCanonique(const QString& texte)
{
    if (texte.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const bool tiret = i == 8 || i == 13 || i == 18 || i == 23;
        if (tiret ? texte.at(i) != u'-' : !estHexadecimal(texte.at(i)))
            return std::nullopt;
    }
    const QUuid uuid = QUuid::fromString(texte);
    if (uuid.isNull() && texte != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return uuid;
}

// A JSON number that is a whole number within range, as an integer reader would take it.
std::optional<qint64> entier(const QJsonValue& valeur)
{
    if (!valeur.isDouble())
        return std::nullopt;
    const double nombre = valeur.toDouble();
    if (!std::isfinite(nombre) || std::trunc(nombre) != nombre || nombre < -9.2e18 || nombre > 9.2e18)
        return std::nullopt;
    return qint64(nombre);
}

QStringList nomsDansLOrdre(const QList<ChampXMP>& champs)
{
    QStringList noms;
    for (const ChampXMP champ : tousLesCas<ChampXMP>()) {
        if (champs.contains(champ))
            noms.append(rawValue(champ));
    }
    return noms;
}

QList<ChampXMP> champsNommes(const QStringList& noms)
{
    QList<ChampXMP> champs;
    for (const ChampXMP champ : tousLesCas<ChampXMP>()) {
        if (noms.contains(rawValue(champ)))
            champs.append(champ);
    }
    return champs;
}
} // namespace

JeuDeChamps::JeuDeChamps(
    const QString& nom_, const QList<ChampXMP>& champs_, LangueEcrite langue_, const QString& separateur_)
    : id(QUuid::createUuid()), nom(nom_), noms(nomsDansLOrdre(champs_)), langue(langue_), separateur(separateur_)
{
}

JeuDeChamps JeuDeChamps::parDefaut()
{
    const auto& tous = tousLesCas<ChampXMP>();
    return JeuDeChamps(QString(), QList<ChampXMP>(tous.begin(), tous.end()), LangueEcrite::anglais, u"/"_s);
}

QList<ChampXMP> JeuDeChamps::champs() const
{
    return champsNommes(noms);
}

void JeuDeChamps::definirChamps(const QList<ChampXMP>& champs_)
{
    noms = nomsDansLOrdre(champs_);
}

QList<MetadataLanguage> JeuDeChamps::ordreDesLangues() const
{
    const MetadataLanguage premiere = metadataLanguage(langue);
    QList<MetadataLanguage> ordre{premiere};
    ordre.append(autres(premiere));
    return ordre;
}

QJsonObject JeuDeChamps::versJson() const
{
    QJsonObject objet;
    objet.insert(cleId, identifiantEnMajuscules(id));
    objet.insert(cleNom, nom);
    objet.insert(cleNoms, QJsonArray::fromStringList(noms));
    objet.insert(cleLangue, rawValue(langue));
    objet.insert(cleSeparateur, separateur);
    objet.insert(cleVersion, version);
    return objet;
}

std::optional<JeuDeChamps> JeuDeChamps::depuisJson(const QJsonValue& element)
{
    if (!element.isObject())
        return std::nullopt;
    const QJsonObject objet = element.toObject();
    // A null member counts as a missing one.
    const auto present = [&objet](QLatin1StringView cle) {
        const QJsonValue valeur = objet.value(cle);
        return !valeur.isUndefined() && !valeur.isNull();
    };

    JeuDeChamps jeu(QString(), {}, LangueEcrite::anglais, u"/"_s);

    if (present(cleId)) {
        const QJsonValue valeur = objet.value(cleId);
        const std::optional<QUuid> uuid = valeur.isString() ? uuidCanonique(valeur.toString()) : std::nullopt;
        if (!uuid)
            return std::nullopt;
        jeu.id = *uuid;
    }

    if (present(cleNom)) {
        const QJsonValue valeur = objet.value(cleNom);
        if (!valeur.isString())
            return std::nullopt;
        jeu.nom = valeur.toString();
    }

    if (present(cleNoms)) {
        const QJsonValue valeur = objet.value(cleNoms);
        if (!valeur.isArray())
            return std::nullopt;
        const QJsonArray elements = valeur.toArray();
        for (const QJsonValue& nom : elements) {
            if (!nom.isString())
                return std::nullopt;
            jeu.noms.append(nom.toString());
        }
    }

    const QJsonValue langue = objet.value(cleLangue);
    if (langue.isString()) {
        const QString texte = langue.toString();
        if (texte == u"lesDeux")
            jeu.langue = LangueEcrite::francais;
        else
            jeu.langue = depuisRawValue<LangueEcrite>(texte).value_or(LangueEcrite::anglais);
    }

    const QJsonValue separateur = objet.value(cleSeparateur);
    if (separateur.isString())
        jeu.separateur = separateur.toString();

    const std::optional<qint64> version = entier(objet.value(cleVersion));
    if (!version || *version < 2) {
        QList<ChampXMP> champs = champsNommes(jeu.noms);
        if (!jeu.nom.isEmpty()) {
            if (champs.contains(ChampXMP::credit))
                champs.append(ChampXMP::source);
        } else {
            for (const ChampXMP champ : champsAjoutesAuJeuParDefaut)
                champs.append(champ);
        }
        jeu.noms = nomsDansLOrdre(champs);
    }
    jeu.version = 2;
    return jeu;
}

LectureDesJeuxDeChamps lireJeuxDeChamps(const QByteArray& donnees)
{
    LectureDesJeuxDeChamps lecture;
    QJsonParseError erreur;
    const QJsonDocument document = QJsonDocument::fromJson(donnees, &erreur);
    if (erreur.error != QJsonParseError::NoError || !document.isArray()) {
        lecture.illisible = true;
        return lecture;
    }
    const QJsonArray elements = document.array();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (std::optional<JeuDeChamps> jeu = JeuDeChamps::depuisJson(elements.at(i)))
            lecture.jeux.append(std::move(*jeu));
        else
            lecture.elementsIgnores.append(i);
    }
    return lecture;
}

QByteArray ecrireJeuxDeChamps(const QList<JeuDeChamps>& jeux)
{
    QJsonArray elements;
    for (const JeuDeChamps& jeu : jeux)
        elements.append(jeu.versJson());
    return QJsonDocument(elements).toJson(QJsonDocument::Compact);
}
