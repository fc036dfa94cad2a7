// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// One XMP property with its value: a text, or a container of other properties (the entries of a
// language alternative each carry their "xml:lang" qualifier; the fields of a structure carry
// their own prefixed names).
struct BaliseXMP {
    enum class Type : std::uint8_t { texte, alternative, sac, sequence, structure };

    Type type = Type::texte;
    QString prefixe; // empty for an item of an array
    QString nom;
    QString texte;  // Type::texte only
    QString langue; // an entry of an alternative: its language code
    QList<BaliseXMP> elements;

    bool operator==(const BaliseXMP&) const = default;

    // A new property without any entry, item or field.
    [[nodiscard]] static BaliseXMP vide(Type type, const QString& prefixe, const QString& nom)
    {
        return {type, prefixe, nom, {}, {}, {}};
    }
    // A bag or sequence of texts.
    [[nodiscard]] static BaliseXMP textes(
        Type type, const QString& prefixe, const QString& nom, const QStringList& valeurs)
    {
        BaliseXMP balise = vide(type, prefixe, nom);
        for (const QString& valeur : valeurs)
            balise.elements.append({Type::texte, {}, {}, valeur, {}, {}});
        return balise;
    }
};
