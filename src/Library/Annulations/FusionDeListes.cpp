// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/FusionDeListes.h"

#include <algorithm>

namespace Annulations {

namespace {

// Letter case aside, the same text (no locale: simple case folding of both sides).
bool memeTexteSansCasse(const QString& a, const QString& b)
{
    if (QString::compare(a, b, Qt::CaseInsensitive) == 0)
        return true;
    return QString::compare(a.normalized(QString::NormalizationForm_C), b.normalized(QString::NormalizationForm_C),
               Qt::CaseInsensitive)
        == 0;
}

bool contient(const QStringList& liste, const QString& texte)
{
    return std::any_of(liste.cbegin(), liste.cend(), [&](const QString& t) { return memeTexteSansCasse(t, texte); });
}

} // namespace

bool memeTexte(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool memeListe(const QStringList& a, const QStringList& b)
{
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), memeTexte);
}

QStringList fusionnerListes(const QStringList& courante, const QStringList& reference, const QStringList& cible)
{
    if (memeListe(courante, cible) || memeListe(courante, reference))
        return cible;

    QStringList retraits;
    for (const QString& texte : reference)
        if (!contient(cible, texte))
            retraits.push_back(texte);
    QStringList ajouts;
    for (const QString& texte : cible)
        if (!contient(reference, texte))
            ajouts.push_back(texte);

    QStringList resultat;
    resultat.reserve(courante.size() + ajouts.size());
    for (const QString& texte : courante)
        if (!contient(retraits, texte))
            resultat.push_back(texte);
    for (const QString& texte : ajouts)
        if (!contient(resultat, texte))
            resultat.push_back(texte);
    return resultat;
}

} // namespace Annulations
