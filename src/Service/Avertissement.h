// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

class QJsonObject;

// A notice published by the service; its identity is `code`.
struct Avertissement {
    QString code;
    std::optional<qint64> jusquAuBuild; // the last build the notice is meant for
    QMap<QString, QString> titre;       // by language code
    QMap<QString, QString> detail;      // by language code
    std::optional<QUrl> url;

    // None without a non-empty "code", a non-empty "titre" object of texts, or a "detail" object
    // of texts (which may be empty).
    [[nodiscard]] static std::optional<Avertissement> depuisJSON(const QJsonObject& objet);

    // The text in the interface language, else the French one, else the English one, else the
    // smallest of the texts; the empty text when there is none.
    [[nodiscard]] static QString texte(const QMap<QString, QString>& textes);

    friend bool operator==(const Avertissement&, const Avertissement&) = default;
};
