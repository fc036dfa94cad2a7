// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Observation/ObservationRegistrar.h"

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>

// The observed fields of one object, named by the values of its enumeration `Champ` (at most 64).
// The values stay members of the object: a read reports its field to the registrar; a write
// announces its field before and after the change, and only when the value changes, except for
// the fields always written, whose every write is announced. Owner's thread only.
template <class Champ>
class ChampsObserves {
public:
    explicit ChampsObserves(std::initializer_list<Champ> ecritsToujours = {})
    {
        for (const Champ champ : ecritsToujours)
            toujours.set(std::size_t(champ));
    }
    ChampsObserves(const ChampsObserves&) = delete;
    ChampsObserves& operator=(const ChampsObserves&) = delete;

    // `valeur`, the member that holds `champ`, reported as read.
    template <class T>
    const T& lire(Champ champ, const T& valeur) const
    {
        observation.acces(int(champ));
        return valeur;
    }

    // Puts `nouvelle` into `valeur`, the member that holds `champ`; true when the write was
    // announced.
    template <class T>
    bool changer(Champ champ, T& valeur, std::type_identity_t<T> nouvelle)
    {
        if (valeur == nouvelle && !toujours.test(std::size_t(champ)))
            return false;
        observation.modifier(int(champ), [&] { valeur = std::move(nouvelle); });
        return true;
    }

    // Runs `ecrire`, a change of `champ` made in place, between the two announcements.
    template <class F>
    void modifier(Champ champ, F&& ecrire)
    {
        observation.modifier(int(champ), std::forward<F>(ecrire));
    }

    [[nodiscard]] ObservationRegistrar& registrar() const { return observation; }

private:
    std::bitset<64> toujours;
    mutable ObservationRegistrar observation;
};

// The accessors of a list of fields written `C(nom, Setter, Type)`, each held in a member `nom_`
// of a class with a `ChampsObserves<Champ> champs`. In the class:
#define PICTAVO_LECTURE_OBSERVEE(nom, Setter, Type) [[nodiscard]] const Type& nom() const;
#define PICTAVO_ECRITURE_OBSERVEE(nom, Setter, Type) void Setter(Type valeur);
#define PICTAVO_MEMBRE_OBSERVE(nom, Setter, Type) Type nom##_{};
// In its source file:
#define PICTAVO_DEFINIR_LA_LECTURE(Classe, nom, Type) \
    const Type& Classe::nom() const                   \
    {                                                 \
        return champs.lire(Champ::nom, nom##_);       \
    }
#define PICTAVO_DEFINIR_L_ECRITURE(Classe, nom, Setter, Type)  \
    void Classe::Setter(Type valeur)                           \
    {                                                          \
        champs.changer(Champ::nom, nom##_, std::move(valeur)); \
    }
