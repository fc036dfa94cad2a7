// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ModeleDeLaGrille.h"

#include "Models/Vocabulaires/DeplacementDeLignes.h"
#include "Views/Browsing/MemoListes.h"

#include <algorithm>

void ModeleDeLaGrille::bouger(qsizetype premiere, qsizetype derniere, qsizetype vers)
{
    beginMoveRows({}, int(premiere), int(derniere), {}, int(vers));
    // Places in rangsEnCours, which starts at premierDesRangs.
    const auto a = [this](qsizetype ligne) { return rangsEnCours.begin() + (ligne - premierDesRangs); };
    if (vers < premiere)
        std::rotate(a(vers), a(premiere), a(derniere + 1));
    else
        std::rotate(a(premiere), a(derniere + 1), a(vers));
    endMoveRows();
}

void ModeleDeLaGrille::preparerLeDeplacement()
{
    // Only rows that show the memo's list follow its move; others compare the list that comes.
    const ListeAffichee& liste = memo.visibles();
    if (plageEnCours || lignesAvantLeDeplacement || !lignes.photos.isSharedWith(liste.photos)
        || !lignes.ids.isSharedWith(liste.ids) || lignes.photos.size() != lignes.ids.size())
        return;
    lignesAvantLeDeplacement = lignes.photos.size();
    lignes = {};
    Q_EMIT lignesALacher();
}

void ModeleDeLaGrille::deplacer(const ListeAffichee& apres, const DeplacementDeLignes& deplacement)
{
    const auto avant = std::exchange(lignesAvantLeDeplacement, std::nullopt);
    if (!avant)
        return afficher(apres);
    const auto& depuis = deplacement.depuis;
    const qsizetype vers = deplacement.vers;
    const qsizetype n = *avant;
    if (apres.photos.size() != n || apres.ids.size() != n || depuis.isEmpty() || depuis.first() < 0
        || depuis.last() >= n || vers < 0 || vers > n)
        return reinitialiser(apres);
    lignes = apres;
    // The moved rows gather into one block on each side of `vers`, from the farthest: the block goes
    // next to the following moved row, takes it in, and so on up to `vers`. One move per run of rows
    // crossed, each the length of that run and of the block. The rows move as places in the list
    // after, read through the place of each row's photo in it (no photo's count of owners is
    // touched): until the moves, a row shows the photo it showed before the move.
    premierDesRangs = deplacement.premiere();
    rangsEnCours.resize(deplacement.derniere() + 1 - premierDesRangs);
    {
        // After the move, from premiere(): the rows kept before `vers`, the moved ones, the rows
        // kept from `vers` on.
        qsizetype place = deplacement.premiere();
        qsizetype k = 0;
        const auto garder = [&](qsizetype debut, qsizetype fin) {
            for (qsizetype ligne = debut; ligne < fin; ++ligne) {
                if (k < depuis.size() && depuis[k] == ligne)
                    ++k;
                else
                    rangsEnCours[ligne - premierDesRangs] = place++;
            }
        };
        garder(deplacement.premiere(), vers);
        for (const qsizetype ligne : depuis)
            rangsEnCours[ligne - premierDesRangs] = place++;
        garder(vers, deplacement.derniere() + 1);
    }
    const qsizetype avantLaCible = std::lower_bound(depuis.cbegin(), depuis.cend(), vers) - depuis.cbegin();
    for (qsizetype k = depuis.size() - 1, debut = depuis.last(), fin = debut; k >= avantLaCible; --k) {
        const qsizetype but = k > avantLaCible ? depuis[k - 1] + 1 : vers;
        if (debut != but) {
            bouger(debut, fin, but);
            fin = but + fin - debut;
            debut = but;
        }
        if (k > avantLaCible)
            debut = depuis[k - 1];
    }
    for (qsizetype k = 0, debut = depuis.first(), fin = debut; k < avantLaCible; ++k) {
        const qsizetype but = k + 1 < avantLaCible ? depuis[k + 1] - 1 : vers - 1;
        if (fin != but) {
            bouger(debut, fin, but + 1);
            debut = but - (fin - debut);
            fin = but;
        }
        if (k + 1 < avantLaCible)
            fin = depuis[k + 1];
    }
#ifndef NDEBUG
    for (qsizetype ligne = 0; ligne < apres.ids.size(); ++ligne)
        Q_ASSERT(lignes.ids[rang(ligne)] == apres.ids[ligne]);
#endif
    rangsEnCours.clear();
    Q_EMIT lignesDeplacees(int(deplacement.premiere()), int(deplacement.derniere()));
}
