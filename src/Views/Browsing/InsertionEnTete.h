// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <algorithm>
#include <bit>
#include <cstdint>

// Insertions at the start of a long list, for the layout's lists that a save of new photos grows
// at their start. Qt inserts at the very start only into room before the first element, and a list
// made by appending has none: it moves the whole list into fresh memory, whose every page costs
// the main thread a fault (300 of them for 20,000 rows). Here some of the room at the end is moved
// before the first element instead, in place, once: this insertion and those of the next saves take
// it there.
namespace InsertionEnTete {

// The room before the first element that inserer() made, as it stood then. Known only while the
// list keeps that memory: the count is a hint, and a wrong one only costs time.
struct Place {
    std::uintptr_t premier = 0;
    qsizetype place = 0;
};

template <class T>
void inserer(QList<T>& liste, qsizetype position, qsizetype nombre, const T& valeur, Place& devant)
{
    // The room left before the first element: what inserer() made, less what Qt's insertions took.
    const auto premier = std::bit_cast<std::uintptr_t>(liste.constData());
    qsizetype reste = 0;
    if (devant.premier >= premier && (devant.premier - premier) % sizeof(T) == 0) {
        const auto prise = qsizetype((devant.premier - premier) / sizeof(T));
        if (prise <= devant.place)
            reste = devant.place - prise;
    }
    const qsizetype aLaFin = liste.capacity() - liste.size() - reste;
    if (position != 0 || !liste.isDetached() || reste >= nombre || aLaFin < nombre) {
        liste.insert(position, nombre, valeur);
        return;
    }
    const qsizetype deplacee = std::min(aLaFin, std::max<qsizetype>(nombre, 4096));
    const qsizetype avant = liste.size();
    liste.insert(avant, deplacee, valeur);
    std::rotate(liste.begin(), liste.begin() + avant, liste.end());
    // Erased from the start, the elements leave their room before the first one.
    liste.remove(0, deplacee - nombre);
    devant = {std::bit_cast<std::uintptr_t>(liste.constData()), deplacee - nombre};
}

} // namespace InsertionEnTete
