// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One entry of a menu as a command set computes it: a separator, or an item with its command (a
// value of the set's own enumeration), its translated title, its shortcut in portable text
// ("Ctrl+Shift+E", empty for none), and whether it is enabled and ticked. A submenu entry carries
// the command that names it.
struct ElementDeCommande {
    enum class Sorte : unsigned char { item, separateur, sousMenu };

    Sorte sorte = Sorte::item;
    int commande = -1;
    QString titre;
    QString raccourci;
    bool actif = false;
    bool coche = false;

    [[nodiscard]] static ElementDeCommande separateur() { return {Sorte::separateur, -1, {}, {}, false, false}; }
    friend bool operator==(const ElementDeCommande&, const ElementDeCommande&) = default;
};
