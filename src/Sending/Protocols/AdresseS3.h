// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ServeurDEnvoi.h"

#include <QString>
#include <QUrl>

#include <utility>
#include <vector>

// Where the requests of an S3 server go: the bucket, the host, the addressing style and the URL
// of each request. A value made from the server record; pure, safe on any thread.
class AdresseS3 {
public:
    explicit AdresseS3(const ServeurDEnvoi& serveur);

    // The first component of the remote folder; empty when there is none.
    [[nodiscard]] const QString& bucket() const { return bucket_; }
    // Virtual-hosted addressing (the bucket in front of the host), for the public service's
    // addresses only; every other server gets the bucket as the first path segment.
    [[nodiscard]] bool sousDomaine() const { return sousDomaine_; }
    // The host of every request: the address trimmed and lower-cased, the bucket in front of it
    // in virtual-hosted style.
    [[nodiscard]] QString hote() const;
    // The key of a remote path: its components but the first (the bucket), joined with "/".
    [[nodiscard]] static QString cleDeLObjet(const QString& chemin);
    // https, the host, the port unless 443, the encoded path of the bucket and key, and the query
    // pairs sorted by name (an empty value keeps its "=").
    [[nodiscard]] QUrl urlPour(const QString& cle, std::vector<std::pair<QString, QString>> parametres = {}) const;

private:
    QString bucket_;
    QString adresse_;
    qint64 port_;
    bool sousDomaine_;
};
