// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/FicheDeLangue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr QLatin1StringView cleTitre = "titre"_L1;
constexpr QLatin1StringView cleLegende = "legende"_L1;
constexpr QLatin1StringView cleMotsCles = "motsCles"_L1;

bool estCleDeFiche(const QString& cle)
{
    return cle == cleTitre || cle == cleLegende || cle == cleMotsCles;
}

bool estSupplementaire(MetadataLanguage langue)
{
    return std::find(languesSupplementaires.begin(), languesSupplementaires.end(), langue)
        != languesSupplementaires.end();
}

// The stored bytes as a JSON object; anything else (no bytes, not JSON, a JSON array...) gives an
// empty object.
QJsonObject racine(const QByteArray& autresLangues)
{
    if (autresLangues.isEmpty())
        return {};
    QJsonParseError erreur;
    const QJsonDocument document = QJsonDocument::fromJson(autresLangues, &erreur);
    if (erreur.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

// Compact, members sorted by name at every level, "/" unescaped, non-ASCII as UTF-8. Qt's compact
// writer does exactly this; the tests pin the bytes.
QByteArray serialiser(const QJsonObject& objet)
{
    return QJsonDocument(objet).toJson(QJsonDocument::Compact);
}
} // namespace

FicheDeLangue FicheDeLangue::depuisDictionnaire(const QJsonValue& valeur)
{
    FicheDeLangue fiche;
    if (!valeur.isObject())
        return fiche;
    const QJsonObject objet = valeur.toObject();
    const QJsonValue titre = objet.value(cleTitre);
    if (titre.isString())
        fiche.titre = titre.toString();
    const QJsonValue legende = objet.value(cleLegende);
    if (legende.isString())
        fiche.legende = legende.toString();
    const QJsonValue motsCles = objet.value(cleMotsCles);
    if (motsCles.isArray()) {
        const QJsonArray elements = motsCles.toArray();
        for (const QJsonValue& element : elements) {
            if (element.isString())
                fiche.motsCles.append(element.toString());
        }
    }
    return fiche;
}

FicheDeLangue FicheDeLangue::lireDansAutresLangues(const QByteArray& autresLangues, MetadataLanguage langue)
{
    if (autresLangues.isEmpty() || !estSupplementaire(langue))
        return {};
    return depuisDictionnaire(racine(autresLangues).value(code(langue)));
}

QMap<MetadataLanguage, FicheDeLangue> FicheDeLangue::decoderAutresLangues(const QByteArray& autresLangues)
{
    QMap<MetadataLanguage, FicheDeLangue> fiches;
    if (autresLangues.isEmpty())
        return fiches;
    const QJsonObject objet = racine(autresLangues);
    for (const MetadataLanguage langue : languesSupplementaires) {
        FicheDeLangue fiche = depuisDictionnaire(objet.value(code(langue)));
        if (!fiche.estVide())
            fiches.insert(langue, std::move(fiche));
    }
    return fiches;
}

QByteArray FicheDeLangue::fusionnerDansAutresLangues(
    const FicheDeLangue& fiche, MetadataLanguage langue, const QByteArray& autresLangues)
{
    if (!estSupplementaire(langue))
        return autresLangues;
    QJsonObject objet = racine(autresLangues);
    const QString codeEcrit = code(langue);

    const QJsonValue existante = objet.value(codeEcrit);
    QJsonObject entree = existante.isObject() ? existante.toObject() : QJsonObject();
    if (!fiche.titre.isEmpty())
        entree.insert(cleTitre, fiche.titre);
    else
        entree.remove(cleTitre);
    if (!fiche.legende.isEmpty())
        entree.insert(cleLegende, fiche.legende);
    else
        entree.remove(cleLegende);
    if (!fiche.motsCles.isEmpty())
        entree.insert(cleMotsCles, QJsonArray::fromStringList(fiche.motsCles));
    else
        entree.remove(cleMotsCles);
    if (!entree.isEmpty())
        objet.insert(codeEcrit, entree);
    else
        objet.remove(codeEcrit);

    // Another language whose sheet reads empty goes, unless its object carries members of its own.
    for (const MetadataLanguage autre : languesSupplementaires) {
        if (autre == langue)
            continue;
        const QString codeAutre = code(autre);
        if (!objet.contains(codeAutre))
            continue;
        const QJsonValue valeur = objet.value(codeAutre);
        if (!depuisDictionnaire(valeur).estVide())
            continue;
        bool porteDesMembresEtrangers = false;
        if (valeur.isObject()) {
            const QStringList cles = valeur.toObject().keys();
            porteDesMembresEtrangers
                = std::any_of(cles.begin(), cles.end(), [](const QString& cle) { return !estCleDeFiche(cle); });
        }
        if (!porteDesMembresEtrangers)
            objet.remove(codeAutre);
    }

    if (objet.isEmpty())
        return {};
    return serialiser(objet);
}

std::optional<QByteArray> FicheDeLangue::ecritureDansAutresLangues(
    const FicheDeLangue& fiche, MetadataLanguage langue, const QByteArray& autresLangues)
{
    if (autresLangues.isEmpty() && fiche.estVide())
        return std::nullopt;
    QByteArray nouvelles = fusionnerDansAutresLangues(fiche, langue, autresLangues);
    if (nouvelles == autresLangues)
        return std::nullopt;
    return nouvelles;
}
