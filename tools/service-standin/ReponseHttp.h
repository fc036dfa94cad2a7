// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <chrono>

// What the HTTPS glue sends back: a status with a body, a redirection, or a connection cut after
// the headers. `attente` is waited before anything is sent.
struct ReponseHttp {
    int statut = 200;
    QByteArray typeDeContenu = "application/json";
    QByteArray corps;
    QByteArray redirection; // "Location" header, when not empty
    bool couper = false;
    std::chrono::milliseconds attente{0};

    [[nodiscard]] static ReponseHttp json(int statut, const QJsonObject& objet);
    [[nodiscard]] static ReponseHttp page(int statut, const QString& html);
    [[nodiscard]] static ReponseHttp vers(const QByteArray& adresse);

    // The body read back as a JSON object; empty when it is not one.
    [[nodiscard]] QJsonObject objet() const;
};
