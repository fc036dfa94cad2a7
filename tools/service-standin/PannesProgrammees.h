// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service-standin/ReponseHttp.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// One failure asked for by a test: the requests it catches (a method, or any, and a path where
// "*" stands for one segment), what it answers in their place, and how many it catches.
struct Panne {
    QString methode;
    QString chemin;
    int statut = 0;                  // 0: the status of `code`, or 200 with a raw body
    QString code;                    // a service error code
    QString message;                 // the refusal's message; the code's own when empty
    QJsonObject autres;              // further members of the refusal ("required", "available"...)
    std::optional<QByteArray> corps; // a raw body sent as it is
    bool couper = false;             // headers, then the connection is closed
    bool couperApres = false;        // the request is handled (and charged), then the same cut
    std::chrono::milliseconds attente{0};
    int fois = 1; // 0: until the failures are cleared

    // Read from a test control's body; nothing, with the reason in `erreur`, when malformed.
    [[nodiscard]] static std::optional<Panne> depuisJson(const QJsonObject& objet, QString& erreur);

    // Whether the failure answers in place of the service, rather than delaying or cutting its answer.
    [[nodiscard]] bool remplaceLaReponse() const;
    [[nodiscard]] ReponseHttp reponse() const;
    [[nodiscard]] bool attrape(const QString& methodeDemandee, const QString& cheminDemande) const;
};

// The failures waiting for their requests, tried in the order they were added.
class PannesProgrammees {
public:
    void ajouter(const Panne& panne);
    void vider();
    // The first failure that catches the request, counted as used once.
    [[nodiscard]] std::optional<Panne> prendre(const QString& methode, const QString& chemin);

private:
    QList<Panne> pannes;
};
