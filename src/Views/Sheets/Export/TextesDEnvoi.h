// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ProtocoleDEnvoi.h"

#include <QString>

#include <optional>

struct ElementDEnvoi;

// What the send views show of a batch, read once from the send queue at each refresh.
struct ChiffresDEnvoi {
    bool enCours = false;
    qint64 elements = 0;
    qint64 termines = 0;
    qint64 echecs = 0;
    qint64 annules = 0;
    qint64 octetsEnvoyes = 0;
    qint64 octetsTotaux = 0;
    double debit = 0; // bytes per second
};

// The texts of the send capsule and detail, translated, as pure functions of the figures.
namespace TextesDEnvoi {

// "Envoi 1 234 / 10 000" while running (grouped digits); after the batch the sent, failed and
// not-sent parts as one sentence.
[[nodiscard]] QString ligneDesNombres(const ChiffresDEnvoi& chiffres);
// "1,5 Mo sur 3 Mo", and " · 200 ko par seconde" while running above 1 byte per second.
[[nodiscard]] QString ligneDesOctets(const ChiffresDEnvoi& chiffres);
// The capsule's first line: the running count line, or the count of items not sent (failed or
// stopped).
[[nodiscard]] QString ligneDeLaCapsule(const ChiffresDEnvoi& chiffres);
// The capsule's second line: the fatal message, else the hint to retry after the batch, else
// the server's name and the time left joined by " · " (may be empty).
[[nodiscard]] QString secondeLigneDeLaCapsule(bool enCours, const std::optional<QString>& fatalMessage,
    const QString& nomDuServeur, const std::optional<QString>& tempsRestant);

// An item's progress, 0 to 1; 0 for an item of no size.
[[nodiscard]] double fraction(const ElementDEnvoi& element);
// "42 %": the whole percentage sent, 0 for an item of no size; not translated.
[[nodiscard]] QString pourcentage(const ElementDEnvoi& element);

// The system symbol of a protocol: "lock.shield", "server.rack", "cloud" and
// "externaldrive.connected.to.line.below".
[[nodiscard]] QString symboleDuProtocole(ProtocoleDEnvoi protocole);

} // namespace TextesDEnvoi
