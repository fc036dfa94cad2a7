// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/DeplacementDeLignes.h"

#include <QSet>

#include <algorithm>

std::optional<DeplacementDeLignes> DeplacementDeLignes::de(
    const QList<QUuid>& ordre, const QList<QUuid>& deplaces, const QUuid& cible, bool apres)
{
    const QSet<QUuid> ensemble(deplaces.cbegin(), deplaces.cend());
    if (ensemble.contains(cible))
        return std::nullopt;
    DeplacementDeLignes deplacement;
    qsizetype place = -1;
    for (qsizetype i = 0; i < ordre.size(); ++i) {
        if (ensemble.contains(ordre[i]))
            deplacement.depuis.append(i);
        else if (place < 0 && ordre[i] == cible)
            place = i;
    }
    if (deplacement.depuis.isEmpty() || place < 0)
        return std::nullopt;
    deplacement.vers = apres ? place + 1 : place;
    // Already in place: the rows before `vers` end right before it and those after start at it, each
    // side without a gap.
    const auto& depuis = deplacement.depuis;
    const qsizetype avant = std::lower_bound(depuis.cbegin(), depuis.cend(), deplacement.vers) - depuis.cbegin();
    const bool gaucheEnPlace
        = avant == 0 || (depuis[avant - 1] - depuis[0] == avant - 1 && depuis[avant - 1] == deplacement.vers - 1);
    const bool droiteEnPlace = avant == depuis.size()
        || (depuis.last() - depuis[avant] == depuis.size() - avant - 1 && depuis[avant] == deplacement.vers);
    if (gaucheEnPlace && droiteEnPlace)
        return std::nullopt;
    return deplacement;
}
