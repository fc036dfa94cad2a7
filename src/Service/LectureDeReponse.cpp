// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/LectureDeReponse.h"

#include "Models/Texte/Caracteres.h"

#include <QByteArray>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace LectureDeReponse {

namespace {

// Parses a reply body, strips control characters from its string values, then lets callers pick
// out values by key and kind. objetDuCorps comes first and walks the whole tree through three
// overloads that call each other; the readers after it work on the object it returns. A reader
// tests the kind before converting, so a default is left to the caller's value_or.
QJsonValue sansControles(const QJsonValue& valeur, bool& change);

QJsonArray sansControles(const QJsonArray& tableau, bool& change)
{
    QJsonArray propre;
    for (const QJsonValue& element : tableau)
        propre.append(sansControles(element, change));
    return propre;
}

QJsonObject sansControles(const QJsonObject& objet, bool& change)
{
    // Keys are copied as they are; the cleaning touches values only.
    QJsonObject propre;
    for (auto it = objet.begin(); it != objet.end(); ++it)
        propre.insert(it.key(), sansControles(it.value(), change));
    return propre;
}

QJsonValue sansControles(const QJsonValue& valeur, bool& change)
{
    switch (valeur.type()) {
    case QJsonValue::String: {
        const QString texte = valeur.toString();
        if (!contientDesCaracteresDeControle(texte, Lignes::plusieurs))
            return valeur;
        // Set only when a text really has something to remove. The flag is shared by the whole
        // walk and is never put back to false, so one text deep in the tree is enough.
        change = true;
        return sansCaracteresDeControle(texte, Lignes::plusieurs);
    }
    case QJsonValue::Array: return sansControles(valeur.toArray(), change);
    case QJsonValue::Object: return sansControles(valeur.toObject(), change);
    default: return valeur;
    }
}

} // namespace

QJsonObject objetDuCorps(const QByteArray& corps)
{
    const QJsonDocument document = QJsonDocument::fromJson(corps);
    if (!document.isObject())
        return {};
    // No text of the service brings a control character into the library (tabs and line breaks
    // stay: a caption may have several lines).
    const QJsonObject objet = document.object();
    // The walk builds a copy in any case; the flag decides whether that copy or the parsed object
    // is returned.
    bool change = false;
    QJsonObject propre = sansControles(objet, change);
    return change ? propre : objet;
}

std::optional<QString> texte(const QJsonObject& objet, QStringView cle)
{
    // value() gives an undefined value for a missing key, so the one test of kind below covers
    // absence as well.
    const QJsonValue valeur = objet.value(cle);
    if (!valeur.isString())
        return std::nullopt;
    return valeur.toString();
}

std::optional<qint64> entier(const QJsonObject& objet, QStringView cle)
{
    const QJsonValue valeur = objet.value(cle);
    if (!valeur.isDouble())
        return std::nullopt;
    // A number held as an integer is taken without passing through a double, which would round
    // large ones: 9007199254740993 (2^53 + 1) would become 9007199254740992.
    const QCborValue nombre = QCborValue::fromJsonValue(valeur);
    if (nombre.isInteger())
        return nombre.toInteger();
    const double d = valeur.toDouble();
    // 2^63 is exact as a double; every whole double below it and from -2^63 fits.
    constexpr double limite = 9223372036854775808.0;
    // Converting a double outside the range is undefined in C++, so these tests must stay before
    // the cast. 1e3 gives 1000; 7.5 and 1e19 give none.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -limite || d >= limite)
        return std::nullopt;
    return static_cast<qint64>(d);
}

std::optional<double> decimal(const QJsonObject& objet, QStringView cle)
{
    const QJsonValue valeur = objet.value(cle);
    if (!valeur.isDouble())
        return std::nullopt;
    return valeur.toDouble();
}

std::optional<bool> booleen(const QJsonObject& objet, QStringView cle)
{
    const QJsonValue valeur = objet.value(cle);
    // The number 1 and the text "true" are not booleans here and read as none.
    if (!valeur.isBool())
        return std::nullopt;
    return valeur.toBool();
}

std::optional<QJsonObject> objet(const QJsonObject& parent, QStringView cle)
{
    const QJsonValue valeur = parent.value(cle);
    if (!valeur.isObject())
        return std::nullopt;
    return valeur.toObject();
}

std::optional<QList<QJsonObject>> objets(const QJsonObject& objet, QStringView cle)
{
    const QJsonValue valeur = objet.value(cle);
    if (!valeur.isArray())
        return std::nullopt;
    QList<QJsonObject> liste;
    for (const QJsonValue element : valeur.toArray()) {
        // One element of another kind refuses the whole list: [{}, 3] gives none, while [] gives
        // an empty list. Callers can thus tell a wrong list from an empty one.
        if (!element.isObject())
            return std::nullopt;
        liste.append(element.toObject());
    }
    return liste;
}

std::optional<QStringList> textes(const QJsonObject& objet, QStringView cle)
{
    const QJsonValue valeur = objet.value(cle);
    if (!valeur.isArray())
        return std::nullopt;
    QStringList liste;
    for (const QJsonValue element : valeur.toArray()) {
        // As in objets, ["a", null] gives none rather than a list of one.
        if (!element.isString())
            return std::nullopt;
        liste.append(element.toString());
    }
    return liste;
}

std::optional<QMap<QString, QString>> textesParCle(const QJsonObject& objet, QStringView cle)
{
    const QJsonValue valeur = objet.value(cle);
    if (!valeur.isObject())
        return std::nullopt;
    QMap<QString, QString> textes;
    // Named so that begin() and end() come from the same object.
    const QJsonObject contenu = valeur.toObject();
    for (auto it = contenu.begin(); it != contenu.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        textes.insert(it.key(), it.value().toString());
    }
    return textes;
}

} // namespace LectureDeReponse
