// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Disque/Corbeille.h"

#include "platform/Trash/Trash.h"

namespace Corbeille {

int remettre(const QList<Deplacement>& deplacements)
{
    int remis = 0;
    for (const Deplacement& deplacement : deplacements)
        if (Trash::remettre(deplacement.corbeille, deplacement.origine) == Trash::Remise::remise)
            ++remis;
    return remis;
}

} // namespace Corbeille
