// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/CiblesDuTravail.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/EtatDesCommandes.h"
#include "Views/Browsing/MemoListes.h"

QList<std::shared_ptr<Photo>> photosCibles(MemoListes& memo, const EntreesDeLaListe& entrees)
{
    // The list of the window's state as it is now, never the former one shown while a new one is built.
    const ListeAffichee& visibles = memo.listeAfficheeAJour(entrees);
    const QList<std::shared_ptr<Photo>>& base
        = entrees.selection.isEmpty() ? visibles.photos : memo.selectionAffichee(entrees);
    QList<std::shared_ptr<Photo>> cibles;
    cibles.reserve(base.size());
    for (const auto& photo : base)
        if (!photo->fileIsMissing())
            cibles.append(photo);
    return cibles;
}

bool analyseDesactivee(const EtatDesCommandes& etat, const QList<std::shared_ptr<Photo>>& cibles)
{
    return analyseDesactivee(etat, cibles.size());
}

bool analyseDesactivee(const EtatDesCommandes& etat, qsizetype cibles)
{
    return !etat.compteConnecte() || cibles == 0 || etat.analyseEnCours() || etat.traductionEnCours();
}

bool traductionDesactivee(const EtatDesCommandes& etat, const QList<std::shared_ptr<Photo>>& cibles)
{
    return traductionDesactivee(etat, cibles.size());
}

bool traductionDesactivee(const EtatDesCommandes& etat, qsizetype cibles)
{
    if (!etat.compteConnecte())
        return true;
    if (etat.traductionEnCours())
        return false;
    if (cibles == 0)
        return true;
    return etat.analyseEnCours();
}
