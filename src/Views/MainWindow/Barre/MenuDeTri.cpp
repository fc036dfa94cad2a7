// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/MenuDeTri.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

namespace MenuDeTri {

// Builds the sort button's title and its menu entries from the sort state passed in, keeping none
// of its own. Choices leave through the two callbacks. Ticks and enabling are fixed when the list
// is built, so a changed sort needs a new list.
QString titre(TriGrille tri, bool ordrePerso)
{
    QString nom;
    if (ordrePerso)
        nom = traduire(u"Personnalisé"_s);
    else if (tri == TriGrille::importe)
        nom = traduire(u"Import"_s);
    else if (tri == TriGrille::prise)
        nom = traduire(u"Prise de vue"_s);
    else
        nom = libelle(tri);
    return formaterTraduit(u"Trier : %@"_s, {nom});
}

QList<MenuSurgissant::Item> items(TriGrille tri, bool croissant, bool ordrePerso,
    const std::function<void(TriGrille)>& trier, const std::function<void(bool)>& ordonner)
{
    QList<MenuSurgissant::Item> liste;
    liste.append(MenuSurgissant::Item{.titre = traduire(u"Trier par"_s), .estTitre = true});
    // A custom order can be seen here but not chosen: the entry has no action.
    if (ordrePerso)
        liste.append(MenuSurgissant::Item{.titre = traduire(u"Personnalisé"_s), .actif = false, .coche = true});
    // These stay enabled under a custom order, unticked, so choosing one calls `trier`. Each
    // action holds its own copy of the callback and can outlive the arguments.
    for (const TriGrille ordre : Vocabulaire<TriGrille>::cas)
        liste.append(MenuSurgissant::Item{
            .titre = libelle(ordre), .coche = !ordrePerso && tri == ordre, .action = [trier, ordre] { trier(ordre); }});
    liste.append(MenuSurgissant::Item{.estSeparateur = true});
    liste.append(MenuSurgissant::Item{.titre = traduire(u"Ordre"_s), .estTitre = true});
    // Ascending comes first, and the labels depend on the current order.
    for (const bool sens : {true, false})
        liste.append(MenuSurgissant::Item{.titre = libelleDOrdre(tri, sens),
            .actif = !ordrePerso,
            .coche = !ordrePerso && croissant == sens,
            .action = [ordonner, sens] { ordonner(sens); }});
    return liste;
}

} // namespace MenuDeTri
