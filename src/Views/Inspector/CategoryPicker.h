// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Liaison.h"
#include "Views/Kit/Menus/ChromeDeMenu.h"

#include <QString>

#include <optional>

class BoutonAMenuDiffere;
class EtiquetteDeMenu;

// Picks an IPTC media-topic code into a text binding, in the kit's menu chrome: the label of the
// current choice and the chevron; a click opens the menu of elementsDesCategories, built only
// then. The empty choice reads "Ne pas modifier" with `includesUnchanged` (a batch: leave the
// field alone), "Aucune" otherwise. Picking the current choice writes nothing. Main thread only.
class CategoryPicker final : public ChromeDeMenu {
    Q_OBJECT
public:
    CategoryPicker(Liaison<QString> selection, bool includesUnchanged, std::optional<QString> sousCategoriesDe,
        QWidget* parent = nullptr);
    ~CategoryPicker() override;

    // A new binding or parent topic (another photo, another category), then an update.
    void mettreAJour(Liaison<QString> selection, std::optional<QString> sousCategoriesDe);
    // The bound value, the interface language or the enabled state may have changed: the closed
    // menu shows the current choice again (nothing happens while the menu is open).
    void actualiser();

    [[nodiscard]] BoutonAMenuDiffere* bouton() const { return bouton_; }
    [[nodiscard]] EtiquetteDeMenu* etiquette() const { return etiquette_; }
    [[nodiscard]] QString vide() const;

private:
    void ouvrir();
    void choisir(const QString& code);

    Liaison<QString> selection;
    bool includesUnchanged;
    std::optional<QString> sousCategoriesDe;
    EtiquetteDeMenu* etiquette_;
    BoutonAMenuDiffere* bouton_;
};
