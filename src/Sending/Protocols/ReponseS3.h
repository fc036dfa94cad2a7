// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ErreurDEnvoi.h"
#include "platform/Network/ResultatDeTransfert.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Reading S3 replies. Pure functions, safe on any thread.

// The text between the first <nom> and the first </nom> of a UTF-8 body, unchanged; none when
// either is missing, the closing one starts before the opening one ends, or the body is no UTF-8.
[[nodiscard]] std::optional<QString> texteDeBalise(const QString& nom, const QByteArray& corps);

// The send error of a reply that its operation judged a failure. The server's <Code>, when it is
// shown, is made fit as every server's text is (texteDuServeur) and cut after 64 characters.
// `chemin` names the target in the error (the remote path, or the bucket for connecting);
// `bucket` is the server's.
[[nodiscard]] ErreurDEnvoi erreurPourS3(
    long statut, const QByteArray& corps, const QString& chemin, const QString& bucket);

// The region a reply names: its "x-amz-bucket-region" header, else for a 400 or 301 the
// <Region> of its body; none when empty or absent.
[[nodiscard]] std::optional<QString> regionDeLaReponse(const ResultatDeTransfert& reponse);

// The keys and common prefixes of a listing, in document order; a body broken off gives those
// completed before the fault. A body nested deeper than any listing (profondeurMaximaleDUneListe)
// is thrown as reponseIllisible.
struct LecteurDeListeS3 {
    explicit LecteurDeListeS3(const QByteArray& corps);
    QStringList cles;
    QStringList prefixes;
};
