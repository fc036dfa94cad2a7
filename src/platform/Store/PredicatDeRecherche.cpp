// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/PredicatDeRecherche.h"

// Builds the condition list that tells a fetch which records to take. Each static builder passes
// one operator with its operands to une(), which wraps them as a predicate of a single condition,
// and et() joins two predicates into a new one. Names, kinds and value counts are stored as given:
// RechercheCompilee checks them when it compiles the fetch, so a mistake made here shows up there
// as an exception.
PredicatDeRecherche PredicatDeRecherche::une(const QString& propriete, Operateur operateur, QList<QVariant> valeurs)
{
    PredicatDeRecherche predicat;
    predicat.conditions_.push_back(Condition{propriete, operateur, std::move(valeurs)});
    return predicat;
}

PredicatDeRecherche PredicatDeRecherche::egal(const QString& propriete, const QVariant& valeur)
{
    return une(propriete, Operateur::egal, {valeur});
}

PredicatDeRecherche PredicatDeRecherche::different(const QString& propriete, const QVariant& valeur)
{
    return une(propriete, Operateur::different, {valeur});
}

// The list may hold repeats, which RechercheCompilee drops, or be empty, in which case no record
// matches.
PredicatDeRecherche PredicatDeRecherche::dans(const QString& propriete, const QList<QVariant>& valeurs)
{
    return une(propriete, Operateur::dans, valeurs);
}

PredicatDeRecherche PredicatDeRecherche::estNul(const QString& propriete)
{
    return une(propriete, Operateur::estNul, {});
}

PredicatDeRecherche PredicatDeRecherche::nonNul(const QString& propriete)
{
    return une(propriete, Operateur::nonNul, {});
}

PredicatDeRecherche PredicatDeRecherche::inferieur(const QString& propriete, const QVariant& valeur)
{
    return une(propriete, Operateur::inferieur, {valeur});
}

PredicatDeRecherche PredicatDeRecherche::inferieurOuEgal(const QString& propriete, const QVariant& valeur)
{
    return une(propriete, Operateur::inferieurOuEgal, {valeur});
}

PredicatDeRecherche PredicatDeRecherche::superieur(const QString& propriete, const QVariant& valeur)
{
    return une(propriete, Operateur::superieur, {valeur});
}

PredicatDeRecherche PredicatDeRecherche::superieurOuEgal(const QString& propriete, const QVariant& valeur)
{
    return une(propriete, Operateur::superieurOuEgal, {valeur});
}

PredicatDeRecherche PredicatDeRecherche::commencePar(const QString& propriete, const QString& prefixe)
{
    return une(propriete, Operateur::commencePar, {prefixe});
}

// Works on a copy, so both operands can be reused. An empty predicate adds no condition and leaves
// the other's meaning unchanged.
PredicatDeRecherche PredicatDeRecherche::et(const PredicatDeRecherche& autre) const
{
    PredicatDeRecherche ensemble = *this;
    ensemble.conditions_ += autre.conditions_;
    return ensemble;
}
