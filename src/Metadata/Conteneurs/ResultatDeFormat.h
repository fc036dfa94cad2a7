// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

// Why a container file could not be read or rebuilt at byte level.
enum class EchecDeFormat : std::uint8_t {
    typeNonGere,      // the content type is none of those handled
    formatInattendu,  // the file does not begin as its container must (signature, version)
    structureInvalide,// a size, offset or field breaks the container's rules, runs past the end
                      // of the data or overflows
    introuvable,      // the structure is sound but holds no packet, resource or block
    paquetVide,       // the packet holds nothing but NUL bytes
    texteInvalide,    // the packet is not valid UTF-8
    tropGrand,        // the new content does not fit the container's sizes or offsets
    tropPetit,        // the new content is too short to be stored where the old one was found
    nonExtensible,    // the packet may not grow where it is stored (HEIF item data inside `idat`)
    resultatInvalide, // the rebuilt file does not pass its own check
};

// A value, or the reason why there is none.
template <typename T>
class ResultatDeFormat {
public:
    ResultatDeFormat(T valeur) : contenu_(std::in_place_index<0>, std::move(valeur)) {}
    ResultatDeFormat(EchecDeFormat echec) : contenu_(std::in_place_index<1>, echec) {}

    [[nodiscard]] bool aUneValeur() const { return contenu_.index() == 0; }
    explicit operator bool() const { return aUneValeur(); }

    // Only when aUneValeur().
    [[nodiscard]] const T& operator*() const& { return std::get<0>(contenu_); }
    [[nodiscard]] T& operator*() & { return std::get<0>(contenu_); }
    [[nodiscard]] T&& operator*() && { return std::get<0>(std::move(contenu_)); }
    const T* operator->() const { return &std::get<0>(contenu_); }
    T* operator->() { return &std::get<0>(contenu_); }

    // Only when !aUneValeur().
    [[nodiscard]] EchecDeFormat echec() const { return std::get<1>(contenu_); }

private:
    std::variant<T, EchecDeFormat> contenu_;
};
