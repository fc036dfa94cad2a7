// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Scenes/CommandesDuTravail.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Commande = CommandesDuTravail::Commande;

// Computes the entries of the work's menus from the optional record and runs the operation behind
// a chosen command. `element` alone decides an entry's title, shortcut, enabled state and tick;
// the menu lists are assembled from its results. `choisir` asks `element` again before it runs
// anything, so a choice obeys the same conditions as the entry on display. Nothing is cached: each
// call reads the record as it stands.
ElementDeCommande item(Commande commande, const QString& titre, const QString& raccourci, bool actif)
{
    return {ElementDeCommande::Sorte::item, int(commande), titre, raccourci, actif, false};
}

// A copy: the operation may publish a new record, which frees the one read here.
template <class... Arguments>
void lancer(std::function<void(Arguments...)> operation, Arguments... arguments)
{
    // Calling an empty std::function throws std::bad_function_call, so an operation left unset
    // does nothing instead.
    if (operation)
        operation(arguments...);
}

} // namespace

ElementDeCommande CommandesDuTravail::element(Commande commande) const
{
    // Each read through `actions->` below stands behind this test, because reading an empty
    // optional is undefined behaviour.
    const bool present = actions.has_value();
    switch (commande) {
    case Commande::importer: return item(commande, traduire(u"Importer…"_s), u"Ctrl+O"_s, present);
    case Commande::analyser:
        return item(commande, traduire(u"Analyser…"_s), u"Ctrl+Shift+A"_s, present && actions->analysePossible);
    case Commande::traduire:
        return item(commande, traduire(u"Traduire…"_s), u"Ctrl+Shift+T"_s, present && actions->traductionPossible);
    case Commande::exporter:
        return item(commande, traduire(u"Exporter…"_s), u"Ctrl+Shift+E"_s, present && actions->exportPossible);
    case Commande::rechercher: return item(commande, traduire(u"Rechercher une photo"_s), u"Ctrl+F"_s, present);
    case Commande::agrandir: return item(commande, traduire(u"Agrandir les vignettes"_s), u"Ctrl++"_s, present);
    case Commande::reduire: return item(commande, traduire(u"Réduire les vignettes"_s), u"Ctrl+-"_s, present);
    case Commande::trierPar: {
        auto e = item(commande, traduire(u"Trier par"_s), {}, present);
        e.sorte = ElementDeCommande::Sorte::sousMenu;
        return e;
    }
    case Commande::parImport:
    case Commande::parPrise:
    case Commande::parNom:
    case Commande::parEtat:
    case Commande::parFormat: {
        // The offset works because the five sort commands follow TriGrille value for value:
        // `parEtat` is `parImport` + 3 and gives TriGrille(3). A new order has to be inserted at
        // the same rank in both enumerations.
        const auto tri = TriGrille(int(commande) - int(Commande::parImport));
        auto e = item(commande, libelle(tri), {}, present);
        // With `ordrePerso` set, neither an order nor a direction is ticked, so each of them can
        // be chosen, the stored one included.
        e.coche = present && !actions->ordrePerso && actions->tri == tri;
        return e;
    }
    case Commande::croissant:
    case Commande::decroissant: {
        const bool croissant = commande == Commande::croissant;
        auto e = item(commande, libelleDOrdre(present ? actions->tri : TriGrille::importe, croissant), {}, present);
        e.coche = present && !actions->ordrePerso && actions->croissant == croissant;
        return e;
    }
    }
    // Reached only by a value outside the enumeration; the default entry is disabled, so `choisir`
    // stops on it.
    return {};
}

QList<ElementDeCommande> CommandesDuTravail::fichier() const
{
    return {element(Commande::importer), ElementDeCommande::separateur(), element(Commande::analyser),
        element(Commande::traduire), element(Commande::exporter)};
}

QList<ElementDeCommande> CommandesDuTravail::edition() const
{
    return {element(Commande::rechercher), ElementDeCommande::separateur()};
}

QList<ElementDeCommande> CommandesDuTravail::affichage() const
{
    return {element(Commande::agrandir), element(Commande::reduire), ElementDeCommande::separateur(),
        element(Commande::trierPar)};
}

QList<ElementDeCommande> CommandesDuTravail::trierPar() const
{
    QList<ElementDeCommande> resultat;
    // Counts from the first to the last sort command, so these must stay contiguous in the
    // enumeration.
    for (int i = int(Commande::parImport); i <= int(Commande::parFormat); ++i)
        resultat << element(Commande(i));
    resultat << ElementDeCommande::separateur() << element(Commande::croissant) << element(Commande::decroissant);
    return resultat;
}

void CommandesDuTravail::choisir(Commande commande) const
{
    // The entry is computed afresh rather than taken from the menu, which may have been built on
    // an earlier state. A ticked one ends here: choosing `croissant` while the order is already
    // ascending runs nothing.
    const ElementDeCommande e = element(commande);
    if (!actions || !e.actif || e.coche)
        return;
    switch (commande) {
    case Commande::importer: lancer(actions->importer); break;
    case Commande::analyser: lancer(actions->analyser); break;
    case Commande::traduire: lancer(actions->traduire); break;
    case Commande::exporter: lancer(actions->exporter); break;
    case Commande::rechercher: lancer(actions->rechercher); break;
    case Commande::agrandir: lancer(actions->agrandir); break;
    case Commande::reduire: lancer(actions->reduire); break;
    // The entry only opens its submenu; there is no operation behind it.
    case Commande::trierPar: break;
    case Commande::parImport:
    case Commande::parPrise:
    case Commande::parNom:
    case Commande::parEtat:
    case Commande::parFormat: lancer(actions->trier, TriGrille(int(commande) - int(Commande::parImport))); break;
    case Commande::croissant: lancer(actions->ordonner, true); break;
    case Commande::decroissant: lancer(actions->ordonner, false); break;
    }
}
