// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QString>

#include <array>
#include <cstdint>

// The twenty metadata fields a field set can write, in the order a field set stores them. The
// stored form of each is its XMP property name.
enum class ChampXMP : std::uint8_t {
    titre,
    legende,
    motsCles,
    auteur,
    credit,
    source,
    droits,
    conditions,
    lieuPrecis,
    ville,
    region,
    pays,
    codePays,
    dateDeVue,
    autorisationModele,
    autorisationPropriete,
    genre,
    categorie,
    categoriesSupp,
    sourceNumerique,
};

template <>
struct Vocabulaire<ChampXMP> {
    static constexpr std::array cas{ChampXMP::titre, ChampXMP::legende, ChampXMP::motsCles, ChampXMP::auteur,
        ChampXMP::credit, ChampXMP::source, ChampXMP::droits, ChampXMP::conditions, ChampXMP::lieuPrecis,
        ChampXMP::ville, ChampXMP::region, ChampXMP::pays, ChampXMP::codePays, ChampXMP::dateDeVue,
        ChampXMP::autorisationModele, ChampXMP::autorisationPropriete, ChampXMP::genre, ChampXMP::categorie,
        ChampXMP::categoriesSupp, ChampXMP::sourceNumerique};
};

// The XMP property name: "dc:title", "dc:description", "dc:subject"...
[[nodiscard]] QString rawValue(ChampXMP champ);
