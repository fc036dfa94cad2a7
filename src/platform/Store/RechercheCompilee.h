// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/PredicatDeRecherche.h"
#include "platform/Store/Schema.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

struct sqlite3_stmt;

// A fetch descriptor checked against its record type and turned into SQL with parameters, with
// the same test and order for records held in memory. Throws ErreurDeStockage (lecture) for an
// unknown property, a value missing, or a condition or sort that the property's kind lacks.
//
// A long `dans` list is split into pieces of at most `taillesDeMorceau` values, each run as its
// own statement; pieces are padded to a power of two (repeating their last value) so that the
// statements of a few sizes are prepared once and reused.
class RechercheCompilee {
public:
    static constexpr int taillesDeMorceau = 512;

    RechercheCompilee(const DescriptionDeType& type, const DescripteurDeRecherche& descripteur);

    [[nodiscard]] int nombreDeMorceaux() const { return morceaux; }
    // " WHERE ..." for one piece, or an empty text.
    [[nodiscard]] QString clauseWhere(int morceau) const;
    // Binds the piece's parameters from `position` on; returns the next free position.
    int lier(sqlite3_stmt* requete, int morceau, int position) const;
    // " ORDER BY ..., Z_PK" when there are sorts, or an empty text.
    [[nodiscard]] QString clauseDeTri() const;
    [[nodiscard]] bool aDesTris() const { return !tris.isEmpty(); }
    [[nodiscard]] bool estVide() const { return conditions.isEmpty(); }

    // The test on values held in memory; `valeur` gives a property's value by index.
    [[nodiscard]] bool accepte(const std::function<QVariant(int)>& valeur) const;

    struct Tri {
        int index;
        GenreDePropriete genre;
        bool croissant;
        QString colonne;
    };
    QList<Tri> tris;

private:
    struct Condition {
        int index;
        const DescriptionDePropriete* propriete;
        PredicatDeRecherche::Operateur operateur;
        QList<QVariant> valeurs; // converted to the property's kind
        QSet<QString> ensemble;  // `dans`: a key per value (cleDeDoublon)
        bool nulCommeDefaut;     // a NULL column satisfies the condition (it reads as the default)
    };
    [[nodiscard]] bool tient(const Condition& condition, const QVariant& valeur) const;
    [[nodiscard]] QString sql(const Condition& condition, qsizetype nombre) const;
    [[nodiscard]] QList<QVariant> valeursDu(const Condition& condition, int morceau) const;

    QList<Condition> conditions;
    int decoupee = -1; // the condition whose list is split
    int morceaux = 1;
};

// Compares two values of a kind as the store orders them: nothing first, texts by code point.
int comparerValeurs(GenreDePropriete genre, const QVariant& a, const QVariant& b);
// Code-point order of two texts (the order of their UTF-8 bytes).
int comparerTextes(QStringView a, QStringView b);
