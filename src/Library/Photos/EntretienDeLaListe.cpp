// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/EntretienDeLaListe.h"

#include <algorithm>

EntretienDeLaListe::Photos EntretienDeLaListe::prendre(Photos& photos, qint64 numero)
{
    Photos liste = std::exchange(photos, {});
    if (liste.size() < tranche || liste.isDetached())
        return liste;
    // Others hold it: this upkeep keeps a share too, and lets go of it last, on a quiet turn.
    aLaisser.push_back(liste);
    if (numeroDeLaCopie == numero && copie.size() == liste.size()) {
        numeroDeLaCopie = -1;
        return std::exchange(copie, {});
    }
    return liste;
}

void EntretienDeLaListe::laisser(Photos ancienne)
{
    if (ancienne.size() >= tranche)
        aLaisser.push_back(std::move(ancienne));
}

bool EntretienDeLaListe::avancer(const Photos& photos, qint64 numero)
{
    if (!aLaisser.isEmpty()) {
        Photos& liste = aLaisser.last();
        // Ended from the back, where no element moves; a list still held elsewhere only loses this
        // share.
        if (liste.isDetached() && liste.size() > tranche)
            liste.resize(liste.size() - tranche);
        else
            aLaisser.removeLast();
        return aFaire(photos, numero);
    }
    if (!partagee(photos)) {
        // Nobody shares it any more: the next change edits it in place.
        if (!copie.isEmpty())
            laisser(std::exchange(copie, {}));
        numeroDeLaCopie = -1;
        return aFaire(photos, numero);
    }
    if (numeroDeLaCopie != numero) {
        // The list changed while it was copied: its copy starts again.
        laisser(std::exchange(copie, {}));
        copie.reserve(avecMarge(photos.size()));
        numeroDeLaCopie = numero;
    }
    const qsizetype fin = std::min(photos.size(), copie.size() + tranche);
    for (qsizetype i = copie.size(); i < fin; ++i)
        copie.append(photos[i]);
    return aFaire(photos, numero);
}

bool EntretienDeLaListe::aFaire(const Photos& photos, qint64 numero) const
{
    if (!aLaisser.isEmpty())
        return true;
    if (!partagee(photos))
        return !copie.isEmpty();
    return numeroDeLaCopie != numero || copie.size() < photos.size();
}
