// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class Photo;

// What the photo search looks at. The raw values are stored in user defaults ("porteeRecherche").
enum class PorteeDeRecherche : std::uint8_t { tout, nom, legende, motsCles, lieu };

template <>
struct Vocabulaire<PorteeDeRecherche> {
    static constexpr std::array cas{PorteeDeRecherche::tout, PorteeDeRecherche::nom, PorteeDeRecherche::legende,
        PorteeDeRecherche::motsCles, PorteeDeRecherche::lieu};
};

// "tout", "nom", "legende", "motsCles", "lieu".
[[nodiscard]] QString rawValue(PorteeDeRecherche portee);
// The scope's name in the search field's menu ("Tout", "Nom de fichier"...), translated at each call.
[[nodiscard]] QString libelle(PorteeDeRecherche portee);
// The placeholder of the search field for the scope ("Rechercher une photo"...), translated at
// each call.
[[nodiscard]] QString invite(PorteeDeRecherche portee);

// The photo's text that a scope searches, one text per line, in lower case (accents kept):
// - tout: every searchable text (Photo::fullSearchText);
// - nom: the file name;
// - legende: the English and French titles, captions and descriptions, then the title and caption
//   of each German, Spanish and Chinese sheet;
// - motsCles: the English, French, German, Spanish and Chinese keywords, then the user's tags
//   (not the hand-entered, imported or payload keyword lists);
// - lieu: the place text and the country code.
[[nodiscard]] QString searchText(const Photo& photo, PorteeDeRecherche portee);

// The photo's text for the scope holds the query, both lowercased, accents significant and
// canonically equivalent forms alike. An empty query matches every photo; the query is not trimmed.
[[nodiscard]] bool correspondALaRecherche(const Photo& photo, PorteeDeRecherche portee, const QString& requete);

// The photos that match the query, in their order.
[[nodiscard]] QList<std::shared_ptr<Photo>> filtrerParRecherche(
    const QList<std::shared_ptr<Photo>>& photos, PorteeDeRecherche portee, const QString& requete);
