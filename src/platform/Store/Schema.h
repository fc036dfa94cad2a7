// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <bitset>
#include <initializer_list>
#include <memory>
#include <vector>

class ModelRecord;
class ValeursCompactes;
struct DescriptionDeType;

// The description of the stored record types: one entry per property, in schema order. The store
// lays each record type out as the table "Z" + NAME and each property as the column "Z" + NAME.
enum class GenreDePropriete : quint8 {
    uuid,          // QUuid
    texte,         // QString
    booleen,       // bool
    entier,        // qint64
    reel,          // double
    date,          // QDateTime (UTC)
    donnees,       // QByteArray
    listeDeTextes, // QStringList
};

struct DescriptionDePropriete {
    QString nom;
    GenreDePropriete genre;
    bool optionnel = false;
    // Kept outside the table (in the store's support folder) when large.
    bool stockageExterne = false;
    // The value a new record gets; drawn anew for each record (a fresh UUID, the current time).
    QVariant (*defaut)() = nullptr;
    // Looked up by: the store keeps an index on the column.
    bool indexe = false;
    // Large and rarely read: left out of fetches, read from the store at the record's first access.
    bool differe = false;

    QString colonne() const { return QLatin1Char('Z') + nom.toUpper(); }
    QVariant valeurParDefaut() const { return defaut ? defaut() : QVariant(); }
};

// Where each property of a type lives in a record's compact storage, and which columns a fetch
// reads. Worked out once per type.
struct DispositionDesValeurs {
    explicit DispositionDesValeurs(const DescriptionDeType& type);

    // Offset of a fixed-size value in the record's block of scalars; -1 for texts, bytes and lists.
    std::vector<qint16> decalages;
    int tailleDesScalaires = 0;
    // The properties read with the record, and those read at the first access.
    std::vector<int> chargees;
    std::vector<int> differees;
    std::bitset<128> masqueDesDifferees;
    QString colonnesChargees;  // "ZA, ZB, ..." of `chargees`
    QString colonnesDifferees; // the same for `differees`
};

struct DescriptionDeType {
    QString nom;
    QList<DescriptionDePropriete> proprietes;
    // Makes the record object of a row read from the store, from its values.
    std::shared_ptr<ModelRecord> (*fabriquer)(const DescriptionDeType& type, ValeursCompactes&& valeurs) = nullptr;

    QString table() const { return QLatin1Char('Z') + nom.toUpper(); }
    int indexDe(const QString& propriete) const
    {
        for (int i = 0; i < proprietes.size(); ++i)
            if (proprietes[i].nom == propriete)
                return i;
        return -1;
    }
    // Worked out at the first call, shared by every thread.
    const DispositionDesValeurs& disposition() const;

    // Set by disposition(); read through std::atomic_ref.
    mutable std::shared_ptr<const DispositionDesValeurs> dispositionPossedee = {};
    mutable const DispositionDesValeurs* dispositionPubliee = nullptr;
};

// `proprietes` with the flag `drapeau` set on the properties named in `noms` (each must exist).
QList<DescriptionDePropriete> avecDrapeau(QList<DescriptionDePropriete> proprietes,
    bool DescriptionDePropriete::*drapeau, std::initializer_list<const char*> noms);

struct Schema {
    QString version;
    QList<const DescriptionDeType*> types;
};
