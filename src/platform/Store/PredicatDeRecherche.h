// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// Which records a fetch returns: every condition holds (an empty predicate takes every record).
// Properties are named as the record type declares them; the store checks each name and binds
// each value as a parameter, so a value never changes what the statement does.
//
// A property that always has a value reads as its default where the store holds nothing: the
// conditions treat such a row the same way.
class PredicatDeRecherche {
public:
    enum class Operateur : quint8 {
        egal,
        different,
        dans,   // the value is one of `valeurs`
        estNul, // optional properties: no value
        nonNul,
        inferieur, // numbers and dates
        inferieurOuEgal,
        superieur,
        superieurOuEgal,
        commencePar, // texts: starts with the given text (letter case counts)
    };
    struct Condition {
        QString propriete;
        Operateur operateur;
        QList<QVariant> valeurs;
    };

    PredicatDeRecherche() = default;

    static PredicatDeRecherche egal(const QString& propriete, const QVariant& valeur);
    static PredicatDeRecherche different(const QString& propriete, const QVariant& valeur);
    static PredicatDeRecherche dans(const QString& propriete, const QList<QVariant>& valeurs);
    static PredicatDeRecherche estNul(const QString& propriete);
    static PredicatDeRecherche nonNul(const QString& propriete);
    static PredicatDeRecherche inferieur(const QString& propriete, const QVariant& valeur);
    static PredicatDeRecherche inferieurOuEgal(const QString& propriete, const QVariant& valeur);
    static PredicatDeRecherche superieur(const QString& propriete, const QVariant& valeur);
    static PredicatDeRecherche superieurOuEgal(const QString& propriete, const QVariant& valeur);
    static PredicatDeRecherche commencePar(const QString& propriete, const QString& prefixe);

    // Both this predicate and `autre` hold.
    [[nodiscard]] PredicatDeRecherche et(const PredicatDeRecherche& autre) const;

    [[nodiscard]] const QList<Condition>& conditions() const { return conditions_; }

private:
    static PredicatDeRecherche une(const QString& propriete, Operateur operateur, QList<QVariant> valeurs);
    QList<Condition> conditions_;
};

// The sort of a fetch: one property, ascending or not. Texts sort by code point, as the store
// compares them; ties keep the storage order, records not saved yet last.
struct TriDeRecherche {
    QString propriete;
    bool croissant = true;
};

// A fetch: which records, in which order, how many at most.
struct DescripteurDeRecherche {
    PredicatDeRecherche predicat;
    QList<TriDeRecherche> tris;
    std::optional<qsizetype> limite;
};
