// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/FusionDeListes.h"

#include "Models/Texte/ComparaisonDeTextes.h"

namespace Annulations {

// Keywords are compared as everywhere else: canonically equivalent forms alike and full case
// folding, so "Straße" and "STRASSE" are one keyword.
QStringList fusionnerListes(const QStringList& courante, const QStringList& reference, const QStringList& cible)
{
    if (memeListe(courante, cible) || memeListe(courante, reference))
        return cible;

    QStringList retraits;
    for (const QString& texte : reference)
        if (!contientSansCasse(cible, texte))
            retraits.push_back(texte);
    QStringList ajouts;
    for (const QString& texte : cible)
        if (!contientSansCasse(reference, texte))
            ajouts.push_back(texte);

    QStringList resultat;
    resultat.reserve(courante.size() + ajouts.size());
    for (const QString& texte : courante)
        if (!contientSansCasse(retraits, texte))
            resultat.push_back(texte);
    for (const QString& texte : ajouts)
        if (!contientSansCasse(resultat, texte))
            resultat.push_back(texte);
    return resultat;
}

} // namespace Annulations
