// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/ChampHaut.h"

#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Champs/StyleDeChamp.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace ChampHaut {

StyleDeChamp* appliquer(QLineEdit* champ)
{
    StyleDeChamp* style = StyleDeChamp::appliquer(champ, rayon);
    champ->setFont(police(StyleDeTexte::body));
    // The style's own horizontal margin is taken off, so that the two together leave `marge`, 12,
    // on each side.
    champ->setTextMargins(marge - StyleDeChamp::margeHorizontale, 0, marge - StyleDeChamp::margeHorizontale, 0);
    champ->setFixedHeight(hauteur);
    return style;
}

} // namespace ChampHaut

namespace LibelleHaut {

void appliquer(QAbstractButton* bouton)
{
    bouton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The size hint is read once, here: set the text, font and symbol before this call. A hint of
    // 30 gives a minimum height of 42.
    bouton->setMinimumHeight(bouton->sizeHint().height() + 2 * marge);
}

} // namespace LibelleHaut
