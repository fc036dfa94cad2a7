// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result/Resultat.h"

#include <cstdint>

// Why a container file could not be read or rebuilt at byte level.
enum class EchecDeFormat : std::uint8_t {
    typeNonGere,       // the content type is none of those handled
    formatInattendu,   // the file does not begin as its container must (signature, version)
    structureInvalide, // a size, offset or field breaks the container's rules, runs past the end
                       // of the data or overflows
    introuvable,       // the structure is sound but holds no packet, resource or block
    paquetVide,        // the packet holds nothing but NUL bytes
    texteInvalide,     // the packet is not valid UTF-8
    tropGrand,         // the new content does not fit the container's sizes or offsets
    tropPetit,         // the new content is too short to be stored where the old one was found
    nonExtensible,     // the packet may not grow where it is stored (HEIF item data inside `idat`)
    resultatInvalide,  // the rebuilt file does not pass its own check
};

// A value, or the reason why there is none.
template <typename T>
using ResultatDeFormat = Resultat<T, EchecDeFormat>;
