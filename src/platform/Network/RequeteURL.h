// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <QString>

#include <chrono>
#include <functional>

// How long a transfer may take.
struct LimitesDeTemps {
    // Longest wait for the connection, and longest stretch with fewer than `vitesseMinimale`
    // bytes a second moving either way (rounded up to whole seconds once connected).
    std::chrono::milliseconds inactivite{60'000};
    // Longest time for the whole transfer, from the start to the last byte.
    std::chrono::milliseconds totale{300'000};
    long vitesseMinimale = 1;
};

// One exchange with a server. Certificates are always verified.
struct RequeteURL {
    QByteArray methode = "GET";
    QUrl adresse;
    // Whole header lines, "Name: value". A line that holds a line break is refused.
    QList<QByteArray> entetes;
    // Sent as the request body when not empty, or with any method other than GET and HEAD.
    QByteArray corps;
    // When not empty, the body is read from this local file as it is sent (`corps` unused). A file
    // that cannot be opened ends the transfer as a read failure, with the errno behind it.
    QString fichierACorps;
    // Called on the session's thread with the body bytes sent so far, each time that count grows;
    // it starts again from 0 when the body is sent again (a login asked for).
    std::function<void(qint64)> progression;
    // Called on the session's thread with the body bytes received so far and the announced total
    // (0 while unknown), each time the count grows.
    std::function<void(qint64 recus, qint64 total)> progressionDeLaReception;
    // When set, the reply body is handed to it piece by piece as it arrives, on the session's
    // thread, and the result's `corps` stays empty; a false return ends the transfer as a write
    // failure. `tailleMaximaleDeLaReponse` still holds.
    std::function<bool(QByteArrayView morceau)> receptionDuCorps;
    // When the user is not empty, answers the server's Basic or Digest login with these. A user
    // name or password holding a control character (line break, tab...) is refused.
    QString utilisateur;
    QString motDePasse;
    LimitesDeTemps limites;
    // A reply body larger than this ends the transfer with an error.
    qint64 tailleMaximaleDeLaReponse = qint64{64} * 1024 * 1024;
};
