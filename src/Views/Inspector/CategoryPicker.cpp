// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/CategoryPicker.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Views/Inspector/BoutonAMenuDiffere.h"
#include "Views/Kit/Menus/MenuDeroulant.h"

#include <QMenu>

#include <utility>

CategoryPicker::CategoryPicker(
    Liaison<QString> selection, bool includesUnchanged, std::optional<QString> sousCategoriesDe, QWidget* parent)
    : ChromeDeMenu(parent), selection(std::move(selection)), includesUnchanged(includesUnchanged),
      sousCategoriesDe(std::move(sousCategoriesDe)), etiquette_(new EtiquetteDeMenu(true)),
      bouton_(new BoutonAMenuDiffere(this))
{
    setContenu(etiquette_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &ChromeDeMenu::activee, this, &CategoryPicker::ouvrir);
    connect(bouton_, &BoutonAMenuDiffere::choisi, this, &CategoryPicker::choisir);
    actualiser();
}

CategoryPicker::~CategoryPicker() = default;

QString CategoryPicker::vide() const
{
    return traduire(includesUnchanged ? QStringLiteral("Ne pas modifier") : QStringLiteral("Aucune"));
}

void CategoryPicker::mettreAJour(Liaison<QString> nouvelle, std::optional<QString> parent)
{
    selection = std::move(nouvelle);
    sousCategoriesDe = std::move(parent);
    actualiser();
}

void CategoryPicker::actualiser()
{
    const QString valeur = selection.lire();
    const QString libelleVide = vide();
    bouton_->setConstruire([libelleVide, parent = sousCategoriesDe, valeur] {
        return elementsDesCategories(libelleVide, parent, valeur);
    });
    const QString titre = valeur.isEmpty() ? libelleVide : MediaTopics::libelle(valeur);
    // The label shows the choice at once; the menu, while open, keeps its items.
    bouton_->afficher(valeur, titre);
    etiquette_->setTexte(titre);
    setAccessibleName(titre);
}

void CategoryPicker::ouvrir()
{
    bouton_->remplir();
    bouton_->menu()->popup(mapToGlobal(QPoint(0, height())));
}

void CategoryPicker::choisir(const QString& code)
{
    if (selection.lire() == code)
        return;
    selection.ecrire(code);
    actualiser();
}
