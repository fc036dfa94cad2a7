// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/GroupeBorne.h"

#include <QList>

#include <algorithm>
#include <climits>
#include <optional>
#include <stop_token>

// The bounded group of a batch run. The jobs of `travaux` from `debut` on start in order, each
// through `lancer(travail)`, which does what must come before its request and gives the group's
// child; at most `concurrence` (taken between 1 and INT_MAX) run at once. Each outcome goes to
// `enregistrer` as it comes; a new job then starts only while `continuer()` holds. Gives the index
// of the first job never started. Main thread only.
template <class Issue, class Travail, class Lancer, class Enregistrer, class Continuer>
QCoro::Task<qsizetype> executerLeGroupe(const QList<Travail>& travaux, qsizetype debut, qint64 concurrence,
    std::stop_token jeton, Lancer lancer, Enregistrer enregistrer, Continuer continuer)
{
    const int largeur = int(std::clamp<qint64>(concurrence, 1, INT_MAX));
    GroupeBorne<Issue> groupe(largeur, jeton);
    qsizetype suivant = debut;
    const auto demarrer = [&] { groupe.ajouter(lancer(travaux.at(suivant++))); };
    while (suivant < travaux.size() && groupe.enCours() < largeur)
        demarrer();
    for (;;) {
        const std::optional<Issue> issue = co_await groupe.suivant();
        if (!issue)
            break;
        enregistrer(*issue);
        if (continuer() && suivant < travaux.size())
            demarrer();
    }
    co_return suivant;
}
