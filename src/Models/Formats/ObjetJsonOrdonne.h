// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

// A JSON object written with its members in the order they were given (QJsonObject sorts them by
// name). Readers look members up by name, so reading goes through QJsonObject as usual.
class ObjetJsonOrdonne {
public:
    ObjetJsonOrdonne() = default;
    ObjetJsonOrdonne(std::initializer_list<std::pair<QString, QJsonValue>> membres);

    void ajouter(const QString& nom, const QJsonValue& valeur);
    void ajouter(const QString& nom, const ObjetJsonOrdonne& objet);

    // Compact UTF-8 JSON, members in order.
    [[nodiscard]] QByteArray octets() const;
    // The same members as a QJsonObject (sorted by name).
    [[nodiscard]] QJsonObject versObjet() const;

    friend bool operator==(const ObjetJsonOrdonne&, const ObjetJsonOrdonne&) = default;

private:
    QList<std::pair<QByteArray, QByteArray>> membres; // name and value, each already written
};

// One JSON value in compact form, as QJsonDocument writes it.
[[nodiscard]] QByteArray texteJson(const QJsonValue& valeur);
