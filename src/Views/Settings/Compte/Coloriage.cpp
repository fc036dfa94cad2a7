// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/Coloriage.h"

#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"

// `bloc` is kept as a bare pointer, so the block must outlive every call to `colorer` and
// `appliquer`.
Coloriage::Coloriage(const QWidget* bloc) : bloc(bloc) {}

void Coloriage::colorer(QWidget* enfant, Couleur couleur)
{
    // The colour is asked of the block, not of the child, and before `couleur` is moved into the
    // list.
    colorerLeTexte(enfant, couleur(bloc));
    enfants.emplace_back(enfant, std::move(couleur));
}

void Coloriage::appliquer() const
{
    // A child destroyed since `colorer` leaves a null `QPointer` and is skipped.
    for (const auto& [enfant, couleur] : enfants) {
        if (enfant)
            colorerLeTexte(enfant, couleur(bloc));
    }
}

namespace CouleursDuCompte {

QColor secondaire(const QWidget* w)
{
    return Palette::texteSecondaire(w->palette());
}

QColor tertiaire(const QWidget* w)
{
    return Palette::texteTertiaire(w->palette());
}

QColor principale(const QWidget* w)
{
    return Palette::textePrincipal(w->palette());
}

QColor vert(const QWidget* w)
{
    // The accent is adjusted against the page background to reach the text contrast.
    return Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, w),
        Palette::couleur(CouleurDePalette::fond, w), Palette::contrasteDuTexte);
}

QColor orange(const QWidget* w)
{
    // Only the background is read from `w`; the system orange is asked for without a widget.
    return Palette::lisibleSur(Palette::couleur(CouleurSysteme::orange), Palette::couleur(CouleurDePalette::fond, w),
        Palette::contrasteDuTexte);
}

} // namespace CouleursDuCompte
