// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class QByteArray;

// The lenient reading of the service's replies: a key counts only when its value has the kind
// asked for; a missing key, null and a value of another kind all read as none.
namespace LectureDeReponse {

// The reply body as a JSON object; a body that is not JSON, or whose top level is not an object,
// reads as the empty object.
[[nodiscard]] QJsonObject objetDuCorps(const QByteArray& corps);

// A JSON string; numbers are not turned into text.
[[nodiscard]] std::optional<QString> texte(const QJsonObject& objet, QStringView cle);
// A JSON number with a whole value in the signed 64-bit range (7 and 7.0 alike).
[[nodiscard]] std::optional<qint64> entier(const QJsonObject& objet, QStringView cle);
// Any JSON number.
[[nodiscard]] std::optional<double> decimal(const QJsonObject& objet, QStringView cle);
[[nodiscard]] std::optional<bool> booleen(const QJsonObject& objet, QStringView cle);
[[nodiscard]] std::optional<QJsonObject> objet(const QJsonObject& objet, QStringView cle);
// The lists and the object of texts count only when every element has the kind.
[[nodiscard]] std::optional<QList<QJsonObject>> objets(const QJsonObject& objet, QStringView cle);
[[nodiscard]] std::optional<QStringList> textes(const QJsonObject& objet, QStringView cle);
[[nodiscard]] std::optional<QMap<QString, QString>> textesParCle(const QJsonObject& objet, QStringView cle);

} // namespace LectureDeReponse
