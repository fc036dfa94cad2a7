// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

#include <cmath>
#include <optional>

// Strict readings of request members: a value of another kind counts as absent.
namespace LectureJson {

// A JSON number with a whole value (7 and 7.0) within what a double holds exactly.
[[nodiscard]] inline std::optional<qint64> entier(const QJsonValue& valeur)
{
    if (!valeur.isDouble())
        return std::nullopt;
    const double nombre = valeur.toDouble();
    if (std::trunc(nombre) != nombre || std::fabs(nombre) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(nombre);
}

[[nodiscard]] inline std::optional<QString> texte(const QJsonValue& valeur)
{
    if (!valeur.isString())
        return std::nullopt;
    return valeur.toString();
}

// A list whose every element is a text.
[[nodiscard]] inline std::optional<QStringList> textes(const QJsonValue& valeur)
{
    if (!valeur.isArray())
        return std::nullopt;
    QStringList liste;
    for (const QJsonValue& element : valeur.toArray()) {
        if (!element.isString())
            return std::nullopt;
        liste.append(element.toString());
    }
    return liste;
}

} // namespace LectureJson
