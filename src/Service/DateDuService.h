// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// An ISO 8601 internet date-time as the service writes it: full date, "T", hours, minutes and
// seconds, optional fractional seconds, then "Z" or an offset ("+02:00"). Anything else, or a
// date or time out of range, reads as none.
[[nodiscard]] std::optional<QDateTime> lireDateDuService(const QString& texte);

// The date in UTC with three fractional digits and "Z": 2024-03-05T14:07:09.250Z.
[[nodiscard]] QString ecrireDateDuService(const QDateTime& date);
