// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <functional>

class AppSettings;
class PVAccount;
class QWidget;

// What the pages of the settings window are made from.
struct ContexteDesPages {
    AppSettings& settings;
    PVAccount& compte;
    // Makes the Interface page (it needs the updater and the library opened by this start);
    // without it the tab stays empty.
    std::function<QWidget*()> pageInterface = {};
};

// One tab of the settings window: the tag other windows ask for (AppSettings'
// ongletReglagesDemande), its French title (translated when shown) and its symbol.
struct OngletDesReglages {
    int tag;
    const char16_t* titre;
    const char16_t* symbole;
};

// The tabs in tab-bar order. No tab carries the tag 4.
inline constexpr std::array<OngletDesReglages, 5> ongletsDesReglages{{
    {0, u"Compte", u"person.crop.circle"},
    {1, u"Analyse", u"sparkles"},
    {2, u"Catégories", u"square.grid.2x2"},
    {3, u"Caractères", u"textformat.abc"},
    {5, u"Interface", u"paintbrush"},
}};

// The position of a tag in the tab bar; -1 for a tag no tab carries.
[[nodiscard]] int indexDeLOnglet(int tag);

// A page whose dynamic property of this name is true follows a change of interface language
// itself, in place: the window keeps it, where it makes the other pages again.
inline constexpr char pageQuiSeRetraduit[] = "pageQuiSeRetraduit";

// A new page for the tab of `tag`, made afresh at each call (the window makes them again when the
// interface language changes, save those that follow it themselves). A tag no tab carries gives an
// empty page.
[[nodiscard]] QWidget* nouvellePageDesReglages(int tag, const ContexteDesPages& contexte);
