// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Formats/ObjetJsonOrdonne.h"
#include "Sending/ProtocoleDEnvoi.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <optional>

// A server to which photo files are sent: everything about it but its secrets, which the vault
// keeps under `id`. A plain value, safe to copy to any thread.
struct ServeurDEnvoi {
    QUuid id = QUuid::createUuid();
    QString nom;
    ProtocoleDEnvoi protocole = ProtocoleDEnvoi::sftp;
    // Host name; for S3 the host of the service endpoint, whose labels may carry the region.
    QString adresse;
    qint64 port = 22;
    // User name; for S3 the access key identifier.
    QString utilisateur;
    // The remote folder; for S3 the bucket, then "/" and the folder inside it.
    QString cheminDistant;
    bool modePassif = true;              // FTP
    bool tls = false;                    // FTP
    QString region;                      // S3; empty: derived from the address
    bool authentificationParCle = false; // SFTP
    QString nomDeLaCle;                  // SFTP: the key file's name, for display only
    QString empreinteDeLHote;            // SFTP: host key retained at first contact, or empty
    QDateTime creeLe = QDateTime::currentDateTimeUtc();

    // The name trimmed, else the address trimmed (possibly empty).
    [[nodiscard]] QString nomAffiche() const;
    // One line for lists: "SFTP · host", or the bucket in place of the host for S3.
    [[nodiscard]] QString resume() const;
    // The label of the server's keychain item: "Pictavo — Studio (SFTP)", "Pictavo — SFTP".
    [[nodiscard]] QString libelleDuTrousseau() const;
    // `cheminDistant` split at "/", empty components dropped (a lone "." is kept); for S3 the
    // first is the bucket.
    [[nodiscard]] QStringList composantsDuChemin() const;
    // The S3 region to sign for: the region typed, else the one an address label names, else
    // "us-east-1".
    [[nodiscard]] QString regionEffective() const;
    // What the record still lacks before it can be saved, translated, in a fixed order.
    [[nodiscard]] QStringList elementsManquants() const;
    // "serveur:" and the lower-case identifier: the server's key in the settings synchronisation.
    [[nodiscard]] QString cleDeSynchronisation() const;

    // Every field, texts up to canonical equivalence, the date exactly.
    friend bool operator==(const ServeurDEnvoi& a, const ServeurDEnvoi& b);
};

size_t qHash(const ServeurDEnvoi& serveur, size_t seed = 0);

// How "creeLe" is written: seconds since 2001-01-01 00:00:00 UTC as a JSON number (the stored
// server list), or ISO 8601 text to the second (the settings synchronisation).
enum class FormeDeDate : std::uint8_t { secondesDepuis2001, iso8601 };

// The fourteen keys, all written, in the record's order ("id", "nom", "protocole", ... "creeLe").
[[nodiscard]] ObjetJsonOrdonne membresJson(const ServeurDEnvoi& serveur, FormeDeDate forme);
// The same members as a QJsonObject.
[[nodiscard]] QJsonObject versJson(const ServeurDEnvoi& serveur, FormeDeDate forme = FormeDeDate::secondesDepuis2001);
// The same members as compact JSON text, in the record's order rather than sorted by name.
[[nodiscard]] QByteArray octetsJson(const ServeurDEnvoi& serveur, FormeDeDate forme = FormeDeDate::secondesDepuis2001);
// A missing or null key takes its default (the port of the protocol read, a fresh identifier,
// the moment of reading...); a key of the wrong type, an identifier that is no UUID text, an
// unknown protocol or a date not in `forme` makes the record unreadable: none. Other keys are
// ignored.
[[nodiscard]] std::optional<ServeurDEnvoi> serveurDepuisJson(
    const QJsonValue& json, FormeDeDate forme = FormeDeDate::secondesDepuis2001);
