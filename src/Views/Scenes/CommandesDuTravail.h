// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/ActionsDuTravail.h"
#include "Views/Scenes/ElementDeCommande.h"

#include <optional>

// The menu commands of the work, over the record the main window publishes (absent while no main
// window is at hand: every item disabled, no check mark): the File menu's import, analysis,
// translation and export; the Edit menu's search; the View menu's thumbnail sizes and its "Trier
// par" submenu. Pure: the menu bar turns the entries into actions, and calls `choisir` when one
// fires, with the record read again at that moment. The set keeps a reference to the record; it
// lives no longer than a menu build or a choice.
class CommandesDuTravail {
public:
    enum class Commande : unsigned char {
        importer,
        analyser,
        traduire,
        exporter,
        rechercher,
        agrandir,
        reduire,
        trierPar,
        // One per TriGrille, in its order.
        parImport,
        parPrise,
        parNom,
        parEtat,
        parFormat,
        croissant,
        decroissant,
    };

    explicit CommandesDuTravail(const std::optional<ActionsDuTravail>& actions) : actions(actions) {}

    // The File menu's group: "Importer…", a separator, "Analyser…", "Traduire…", "Exporter…".
    [[nodiscard]] QList<ElementDeCommande> fichier() const;
    // The Edit menu's group: "Rechercher une photo", a separator.
    [[nodiscard]] QList<ElementDeCommande> edition() const;
    // The View menu's group: "Agrandir les vignettes", "Réduire les vignettes", a separator, the
    // "Trier par" submenu.
    [[nodiscard]] QList<ElementDeCommande> affichage() const;
    // The "Trier par" submenu: the five orders, a separator, the two directions of the current
    // order (of the import date without a record).
    [[nodiscard]] QList<ElementDeCommande> trierPar() const;
    [[nodiscard]] ElementDeCommande element(Commande commande) const;

    // Runs the command's operation when the record is present, the item enabled and, for a sort
    // item, not ticked already; otherwise nothing.
    void choisir(Commande commande) const;

    [[nodiscard]] static Commande commandeDuTri(TriGrille tri) { return Commande(int(Commande::parImport) + int(tri)); }

private:
    const std::optional<ActionsDuTravail>& actions;
};
