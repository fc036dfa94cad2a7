// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The message of the help form.
struct MessageDAide {
    struct Piece {
        QString nom;
        QByteArray octets;
    };
    QString email; // the address to answer to
    QString sujet;
    QString message;
    QString contexte; // the context line the form adds
    std::optional<Piece> piece;
};
