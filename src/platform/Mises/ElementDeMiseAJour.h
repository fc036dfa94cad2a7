// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// One build offered by the update feed, as the feed describes it: only items whose every field
// was read and checked become one (see FluxDeMisesAJour).
struct ElementDeMiseAJour {
    qint64 build = 0;        // the build number, compared with the running build's
    QString versionAffichee; // what the user reads ("2.4")
    QUrl adresse;            // the file to download, always https
    qint64 longueur = 0;     // its exact size in bytes, above 0
    QByteArray signature;    // the Ed25519 signature of the whole file, 64 bytes

    friend bool operator==(const ElementDeMiseAJour&, const ElementDeMiseAJour&) = default;
};
