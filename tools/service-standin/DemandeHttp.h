// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// One request as the stand-in's rules see it, without the socket it came on.
struct DemandeHttp {
    QString methode;                     // "GET", "POST", "PUT", "DELETE"
    QString chemin;                      // decoded, without the leading slash: "v1/packs"
    QMap<QString, QString> parametres;   // query items, first value of each name
    std::optional<QString> autorisation; // the "Authorization" header, when sent
    QString typeDeContenu;               // the "Content-Type" header
    QByteArray corps;
};
