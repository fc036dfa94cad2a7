// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

// A short contextual menu at the pointer, built afresh from plain items each time a button asks
// for it (the sort button, the help button). Nothing survives from one pop-up to the next.
namespace MenuSurgissant {

// One entry. Its kind is decided in this order: a separator (every other field ignored), a
// section header (only `titre` used; never chosen), else a command.
struct Item {
    QString titre{};
    std::optional<QString> symbole{};
    bool actif = true;
    bool coche = false;
    std::function<void()> action{};
    bool estSeparateur = false;
    bool estTitre = false;
};

// The menu of `items`, in their order, owned by `parent`: headers as disabled bold entries (the
// Fusion style draws no section texts), checks kept on disabled entries, a symbol the table does
// not know left out, a command without an action inert. Choosing an entry runs its action.
[[nodiscard]] QMenu* construire(const QList<Item>& items, QWidget* parent = nullptr);

} // namespace MenuSurgissant

// Pops the menu of `items` up at the pointer and returns once it closed; the chosen entry's
// action has run by then.
void afficherMenuSurgissant(const QList<MenuSurgissant::Item>& items);
