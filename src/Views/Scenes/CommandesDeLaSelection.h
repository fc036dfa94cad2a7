// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/ActionsSurLaSelection.h"
#include "Views/Scenes/ElementDeCommande.h"

#include <optional>

// The Edit menu's commands on the selected photos, over the record the main window publishes
// (absent while no main window is at hand: every item disabled, the singular titles). Pure: the
// menu bar turns the entries into actions, and calls `choisir` when one fires, with the record
// read again at that moment. The set keeps a reference to the record; it lives no longer than a
// menu build or a choice.
class CommandesDeLaSelection {
public:
    enum class Commande : unsigned char {
        toutDeselectionner,
        afficherDansLeGestionnaire,
        ouvrirAvec,
        renommer,
        effacer,
        retirer,
    };

    explicit CommandesDeLaSelection(const std::optional<ActionsSurLaSelection>& actions) : actions(actions) {}

    // The group, in menu order: "Tout désélectionner", a separator, "Afficher dans le
    // gestionnaire de fichiers", the "Ouvrir avec" submenu, "Renommer…", a separator, "Effacer les
    // métadonnées…", "Retirer de la bibliothèque" (the last three with the count when more than
    // one photo is selected).
    [[nodiscard]] QList<ElementDeCommande> elements() const;
    [[nodiscard]] ElementDeCommande element(Commande commande) const;
    // The files "Ouvrir avec" offers (none without a record).
    [[nodiscard]] QStringList chemins() const;

    // Runs the command's operation when the record is present and the item enabled; otherwise
    // nothing. "Ouvrir avec" is a submenu and runs nothing here.
    void choisir(Commande commande) const;

private:
    const std::optional<ActionsSurLaSelection>& actions;
};
