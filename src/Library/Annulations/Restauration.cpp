// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/Restauration.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"

#include <QSet>

namespace {

// Writes saved values back into the photos they belong to, through one template shared by three
// typed entry points. It looks up all the photos at once, sets each value through the given member
// function, runs the optional follow-up and saves at the end. A failed lookup is reported and
// returns false before any setter or save has run.
template <class T>
bool restaurer(const QHash<QUuid, T>& valeurs, ModelContext& contexte, void (Photo::*setter)(const T&),
    const PuisPourChaquePhoto& puis)
{
    const QSet<QUuid> identifiants(valeurs.keyBegin(), valeurs.keyEnd());
    const auto photos = photosAvecIdentifiants(identifiants, contexte);
    if (!photos) {
        Enregistrement::signalerEchec(photos.echec().message);
        return false;
    }
    for (const auto& photo : *photos) {
        const auto valeur = valeurs.constFind(photo->identifier());
        // Guards the dereference of the iterator; the follow-up below runs either way.
        if (valeur != valeurs.cend())
            ((*photo).*setter)(*valeur);
        if (puis)
            puis(*photo);
    }
    return Enregistrement::save(contexte);
}

} // namespace

bool restaurerBool(const QHash<QUuid, bool>& valeurs, ModelContext& contexte, void (Photo::*setter)(const bool&),
    const PuisPourChaquePhoto& puis)
{
    // The setter's parameter type and the hash's value type must agree for T to be deduced.
    return restaurer(valeurs, contexte, setter, puis);
}

bool restaurerTexte(const QHash<QUuid, QString>& valeurs, ModelContext& contexte, void (Photo::*setter)(const QString&),
    const PuisPourChaquePhoto& puis)
{
    return restaurer(valeurs, contexte, setter, puis);
}

bool restaurerListe(const QHash<QUuid, QStringList>& valeurs, ModelContext& contexte,
    void (Photo::*setter)(const QStringList&), const PuisPourChaquePhoto& puis)
{
    return restaurer(valeurs, contexte, setter, puis);
}
