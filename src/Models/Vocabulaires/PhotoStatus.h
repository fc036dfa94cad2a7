// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QString>

#include <array>
#include <cstdint>

// The work state of a photo, stored in Photo.statusRaw. The declaration order is the progress
// order of the grid sort: the underlying value is the rank (aTraiter 0 ... erreur 5).
enum class PhotoStatus : std::uint8_t { aTraiter, enAnalyse, pret, exportPartiel, exporte, erreur };

template <>
struct Vocabulaire<PhotoStatus> {
    static constexpr std::array cas{PhotoStatus::aTraiter, PhotoStatus::enAnalyse, PhotoStatus::pret,
        PhotoStatus::exportPartiel, PhotoStatus::exporte, PhotoStatus::erreur};
};

// "aTraiter", "enAnalyse", "pret", "exportPartiel", "exporte", "erreur".
[[nodiscard]] QString rawValue(PhotoStatus statut);
// "À traiter", "En analyse", "Analysé"... translated at each call.
[[nodiscard]] QString libelle(PhotoStatus statut);
