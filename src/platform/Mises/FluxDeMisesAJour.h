// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Mises/ElementDeMiseAJour.h"
#include "platform/Mises/ErreurDeMiseAJour.h"

#include <QByteArray>

#include <optional>
#include <variant>

// The update feed: an RSS 2.0 document whose items describe builds in the namespace
// espaceDuFlux:
//
//   <rss version="2.0" xmlns:pv="https://pictavo.app/xml/mises-a-jour">
//     <channel><item>
//       <pv:version>42</pv:version>                  build number, a positive integer
//       <pv:versionAffichee>2.4</pv:versionAffichee> the version the user reads
//       <enclosure url="https://..." length="123456" pv:signature="<base64 of 64 bytes>"/>
//     </item></channel>
//   </rss>
namespace FluxDeMisesAJour {

[[nodiscard]] const QString& espaceDuFlux();

// The item of the highest build above `buildActuel`, or none when no item qualifies. An item
// qualifies only when every field above is present and well formed, its enclosure address is
// https and its length is above 0; other items are passed over. Bytes that are no well-formed
// RSS document give fluxIllisible.
[[nodiscard]] std::variant<std::optional<ElementDeMiseAJour>, ErreurDeMiseAJour> choisir(
    const QByteArray& octets, qint64 buildActuel);

} // namespace FluxDeMisesAJour
