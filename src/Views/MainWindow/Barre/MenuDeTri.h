// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/TriGrille.h"
#include "Views/MainWindow/MenuSurgissant.h"

#include <QList>
#include <QString>

#include <functional>

// The sort button of the main window's bar and its menu, from the sort state of the moment.
namespace MenuDeTri {

// The button's title, translated: "Trier : Personnalisé" under a custom order, else "Trier : "
// followed by "Import", "Prise de vue" or the order's name.
[[nodiscard]] QString titre(TriGrille tri, bool ordrePerso);

// The menu: the header "Trier par", the ticked and disabled "Personnalisé" under a custom order,
// the five orders (the current one ticked outside a custom order), a separator, the header
// "Ordre" and the two directions of the current order (disabled under a custom order). Choosing
// an order calls `trier`, choosing a direction `ordonner`.
[[nodiscard]] QList<MenuSurgissant::Item> items(TriGrille tri, bool croissant, bool ordrePerso,
    const std::function<void(TriGrille)>& trier, const std::function<void(bool)>& ordonner);

} // namespace MenuDeTri
