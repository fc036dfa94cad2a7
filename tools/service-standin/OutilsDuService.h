// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Small rules shared by the stand-in's requests.
namespace OutilsDuService {

// The address trimmed and lower-cased: one account per address, whatever its case.
[[nodiscard]] QString adresseNormalisee(const QString& adresse);

// One "@" between a local part and a domain with a dot, no blank, at most 254 characters.
[[nodiscard]] bool adresseBienFormee(const QString& adresse);

// A path against a pattern whose "*" segments stand for one non-empty segment each: the
// segments they stand for, or nothing when the path does not match.
[[nodiscard]] std::optional<QStringList> correspondance(const QString& motif, const QString& chemin);

// `octets` random bytes as unpadded base64url text.
[[nodiscard]] QString aleatoire(int octets);

// `longueur` characters drawn from `alphabet`.
[[nodiscard]] QString tirage(int longueur, QStringView alphabet);

// An internet date-time ("2024-03-05T14:07:09Z", "…09.250+01:00"): date, "T", time to the second,
// optional fraction, "Z" or an offset.
[[nodiscard]] std::optional<QDateTime> dateInternet(const QString& texte);

// UTC with three fractional digits and "Z".
[[nodiscard]] QString texteDeDate(const QDateTime& date);

} // namespace OutilsDuService
