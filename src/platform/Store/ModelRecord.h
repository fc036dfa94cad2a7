// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/PersistentIdentifier.h"
#include "platform/Store/Schema.h"
#include "platform/Store/ValeursCompactes.h"

#include <QList>
#include <QVariant>

#include <bitset>

class ModelContext;

// A stored record: its values live in compact typed storage (ValeursCompactes); the properties
// marked `differe` are read from the store at the first access of any of them. Every read is reported to
// the record's observation registrar and every write is announced around the store, equal value
// or not. Writes only mark the record changed; saving is the context's business. A record in a
// context is read and written only on that context's thread: any other thread ends the program. Records are
// shared (std::shared_ptr): a record removed from its context by a save stays readable, detached.
class ModelRecord {
public:
    // A new record: every property at its default, no observation event.
    explicit ModelRecord(const DescriptionDeType& type);
    // A record read from the store: adopts the stored values, no observation event. Its deferred
    // properties are read at their first access.
    ModelRecord(const DescriptionDeType& type, ValeursCompactes&& valeursStockees);
    virtual ~ModelRecord();
    ModelRecord(const ModelRecord&) = delete;
    ModelRecord& operator=(const ModelRecord&) = delete;

    [[nodiscard]] const DescriptionDeType& description() const { return *type; }
    [[nodiscard]] PersistentIdentifier persistentModelID() const;
    [[nodiscard]] ModelContext* modelContext() const { return contexte; }
    [[nodiscard]] bool estSupprime() const { return etat == Etat::supprime || etat == Etat::detache; }
    [[nodiscard]] bool aDesChangements() const;

    // Generic access by property position or name, observed like the typed accessors.
    [[nodiscard]] QVariant valeur(int index) const;
    void setValeur(int index, const QVariant& valeur);
    [[nodiscard]] QVariant valeur(const QString& propriete) const;
    void setValeur(const QString& propriete, const QVariant& valeur);

    ObservationRegistrar& registrar() const { return observation; }

    // For a record made from values that are all at hand (ModelRecord(type, valeurs) with values
    // built in memory, not read from a row), in no context yet: none of its deferred properties is
    // left to read. Nothing is done for a record of a context.
    void tenirLesDiffereesPourLues();

    // Every value of the record, held apart from it and from its context: the deferred ones and the
    // bytes kept in support files read first, then the values copied as they are held, texts and
    // lists undecoded (ValeursCompactes::copier), into `arene`. What a record of no context made
    // from them (DescriptionDeType::fabriquer, then tenirLesDiffereesPourLues) reads as this one.
    // On the record's thread.
    [[nodiscard]] ValeursCompactes copierLesValeurs(const RetenueDArene& arene) const;

protected:
    template <class T>
    T lire(int index) const
    {
        return valeur(index).template value<T>();
    }
    template <class T>
    std::optional<T> lireOptionnel(int index) const
    {
        QVariant v = valeur(index);
        if (!v.isValid())
            return std::nullopt;
        return v.template value<T>();
    }
    template <class T>
    void ecrireOptionnel(int index, const std::optional<T>& v)
    {
        setValeur(index, v ? QVariant::fromValue(*v) : QVariant());
    }

private:
    friend class ModelContext;
    enum class Etat : quint8 { nouveau, insere, persistant, supprime, detache };

    // Backing access without observation (loading, merging); reads a deferred property first.
    QVariant brute(int index) const;
    // Reads the deferred properties not read yet (at most once per property).
    void chargerLesDifferees() const;
    // Reads every value that is not held yet (deferred, or bytes in a support file), before the
    // record loses its row or its context.
    void rendreAutonome() const;

    const DescriptionDeType* type;
    mutable ValeursCompactes valeurs;
    // Which properties changed since the last save (a record type has at most 128).
    std::bitset<128> modifiees;
    // Deferred properties not read from the store yet.
    mutable std::bitset<128> differees;
    mutable ObservationRegistrar observation;
    ModelContext* contexte = nullptr;
    IdentiteDuConteneur conteneur;
    qint64 ligne = 0;
    Etat etat = Etat::nouveau;
};
