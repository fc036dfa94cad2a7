// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/TravauxEnCours.h"

#include "platform/Threads/FilPrincipal.h"

#include <algorithm>

namespace TravauxEnCours {

int& compteurDeTravaux()
{
    FilPrincipal::exiger("compteurDeTravaux");
    static int compteur = 0;
    return compteur;
}

QSet<QString>& lotsEnCours()
{
    FilPrincipal::exiger("lotsEnCours");
    static QSet<QString> lots;
    return lots;
}

std::weak_ptr<ModelContainer>& conteneurDesReprises()
{
    FilPrincipal::exiger("conteneurDesReprises");
    static std::weak_ptr<ModelContainer> conteneur;
    return conteneur;
}

std::function<QCoro::Task<void>()>& repriseDesLotsRetenus()
{
    FilPrincipal::exiger("repriseDesLotsRetenus");
    static std::function<QCoro::Task<void>()> reprise;
    return reprise;
}

double avancement(qint64 total, qint64 traitees)
{
    return total < 1 ? 0 : double(traitees) / double(total);
}

qint64 restantes(qint64 total, qint64 traitees)
{
    return std::max<qint64>(0, total - traitees);
}

} // namespace TravauxEnCours
