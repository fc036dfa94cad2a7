// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Network/RequeteURL.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// Signature Version 4 of S3 requests ("AWS4-HMAC-SHA256"), and the hashes it rests on. Pure
// functions, safe on any thread.

// Every byte as two lower-case hexadecimal digits, without separator.
[[nodiscard]] QString hexadecimal(QByteArrayView octets);
// HMAC-SHA256 of the bytes under the key (32 bytes).
[[nodiscard]] QByteArray hmacSHA256(QByteArrayView cle, QByteArrayView message);
// The lower-case hexadecimal SHA-256 of the bytes (64 characters).
[[nodiscard]] QString empreinteSHA256(QByteArrayView octets);
// empreinteSHA256 of no byte: the payload hash of every request without a body.
[[nodiscard]] const QString& empreinteDuCorpsVide();
// ASCII letters, digits and "-_.~" as they are, every other byte of the UTF-8 form as "%" and two
// upper-case hexadecimal digits.
[[nodiscard]] QString encoderPourS3(const QString& texte);
// The moment as 20240131T235959Z (UTC).
[[nodiscard]] QString dateLongueS3(const QDateTime& moment);

// Who signs, and for which region.
struct SignataireS3 {
    QString cleDAcces;
    QString cleSecrete;
    QString region;

    // Adds the "x-amz-date", "x-amz-content-sha256", "Host" and "Authorization" headers to the
    // request, for the payload hash `empreinteDuCorps`, at `moment`. Among the headers already on
    // the request, "range", "content-type", "content-md5" and the "x-amz-" ones are signed.
    void signer(RequeteURL& requete, const QString& empreinteDuCorps, const QDateTime& moment) const;
};
