// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The resources of a WebDAV multi-status reply, in document order. Elements are matched by their
// local name, whatever their namespace prefix; a body broken off gives the entries completed
// before the fault. A body nested deeper than any listing (profondeurMaximaleDUneListe) is
// thrown as reponseIllisible.
struct LecteurPropfind {
    struct Entree {
        QString chemin;               // the path of the href, percent-decoded
        std::optional<qint64> taille; // from getcontentlength
        bool collection = false;      // a folder: its resourcetype holds a collection element
    };

    explicit LecteurPropfind(const QByteArray& donnees);
    QList<Entree> entrees;

    // The first entry whose path is `chemin` (percent-decoded; a final "/" on either side does not
    // count); none when no entry names it.
    [[nodiscard]] std::optional<Entree> entreeDe(const QString& chemin) const;
};
