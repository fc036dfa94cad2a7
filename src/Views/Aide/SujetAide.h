// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The subject of a message to the support, in the order of the form's menu. Its raw value is the
// French text sent as "sujet", never translated; the menu shows it translated.
enum class SujetAide : std::uint8_t { probleme, idee, question };

namespace SujetsAide {
// Every subject, in menu order.
[[nodiscard]] const QList<SujetAide>& tous();
// "Un problème", "Une idée", "Une question".
[[nodiscard]] QString rawValue(SujetAide sujet);
// The subject of exactly one of the three raw values; none for any other text.
[[nodiscard]] std::optional<SujetAide> depuis(const QString& texte);
// The raw value in the interface language.
[[nodiscard]] QString libelle(SujetAide sujet);
} // namespace SujetsAide
