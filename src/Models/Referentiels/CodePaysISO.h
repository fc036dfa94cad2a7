// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The ISO 3166-1 alpha-2 code ("FR", "DE"...) of a country given as a code or as a name in
// French, English, German, Spanish or Chinese, with a few common aliases ("USA", "Hollande",
// "Angleterre"...). Case, accents and surrounding white space do not matter; inner spaces,
// hyphens and apostrophes do. None for an empty, blank or unknown text. Safe on any thread.
[[nodiscard]] std::optional<QString> codePaysISO(const QString& pays);

// The folded form under which names are looked up: case and accents removed, white space and
// line breaks trimmed at both ends ("  États-Unis\n" -> "etats-unis").
[[nodiscard]] QString normaliserNomDePays(const QString& nom);

// Every known country name, folded, with its code. Built from the locale data on first use and
// never rebuilt: French and English names first (a later one wins), then German, Spanish and
// Chinese names where the key is still free, then the aliases over everything.
[[nodiscard]] const QHash<QString, QString>& codesPaysParNom();
