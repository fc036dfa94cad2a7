// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/Teintes.h"

#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"

#include <QVariant>
#include <QWidget>

namespace {
// Keeps a widget's tint in a dynamic property, so that its colour can be worked out again later.
// teinter writes the property and applies the colour that couleurDeTeinte finds; reteindre goes
// through the descendants and tints again those that carry the property.
constexpr const char* proprieteDeTeinte = "pictavoTeinte";
} // namespace

QColor fondDeFenetre(const QWidget* widget)
{
    return apparenceDe(widget) == Apparence::sombre ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

QColor couleurDeTeinte(Teinte teinte, const QWidget* widget)
{
    const QColor fond = fondDeFenetre(widget);
    // The three text tints come from the widget's own palette as they are; the others are fitted
    // by lisibleSur to the sheet's background.
    switch (teinte) {
    case Teinte::principale: return Palette::textePrincipal(widget->palette());
    case Teinte::secondaire: return Palette::texteSecondaire(widget->palette());
    case Teinte::tertiaire: return Palette::texteTertiaire(widget->palette());
    case Teinte::accent:
        return Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, widget), fond, Palette::contrasteDuTexte);
    case Teinte::orange:
        return Palette::lisibleSur(Palette::couleur(CouleurSysteme::orange), fond, Palette::contrasteDuTexte);
    case Teinte::rouge:
        return Palette::lisibleSur(Palette::couleur(CouleurSysteme::rouge), fond, Palette::contrasteDuTexte);
    }
    // Reached only by a value outside the enumeration, which a cast from int can produce.
    return Palette::textePrincipal(widget->palette());
}

void teinter(QWidget* enfant, Teinte teinte)
{
    enfant->setProperty(proprieteDeTeinte, int(teinte));
    // Uses the window the child is in at this moment; after a move to another window, the child
    // has to be tinted again.
    colorerLeTexte(enfant, couleurDeTeinte(teinte, enfant->window()));
}

Teinte teinteDe(const QWidget* enfant)
{
    const QVariant valeur = enfant->property(proprieteDeTeinte);
    return valeur.isValid() ? Teinte(valeur.toInt()) : Teinte::principale;
}

void reteindre(QWidget* racine)
{
    // The search goes down through all levels but leaves out racine itself. The property is tested
    // first because teinteDe answers principale for an untinted widget, which would then be
    // coloured too.
    for (QWidget* enfant : racine->findChildren<QWidget*>())
        if (enfant->property(proprieteDeTeinte).isValid())
            teinter(enfant, teinteDe(enfant));
}
