// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/ModelRecord.h"

#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/DonneesExternes.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/ValeursSQLite.h"

ModelRecord::ModelRecord(const DescriptionDeType& type) : type(&type), valeurs(type)
{
    // Both bitsets are indexed by property position, so 127 is the last position they can track.
    Q_ASSERT(type.proprietes.size() <= 128);
    for (int i = 0; i < type.proprietes.size(); ++i)
        valeurs.ecrire(type, i, type.proprietes[i].valeurParDefaut());
}

// The type's mask marks its deferred properties as unread, which is what later sends brute() to
// the store; modifiees starts empty, so a record just read has no changes.
ModelRecord::ModelRecord(const DescriptionDeType& type, ValeursCompactes&& valeursStockees)
    : type(&type), valeurs(std::move(valeursStockees)), differees(type.disposition().masqueDesDifferees)
{
}

ModelRecord::~ModelRecord() = default;

void ModelRecord::tenirLesDiffereesPourLues()
{
    // In a context, clearing these bits would pass unread values off as read ones.
    if (contexte == nullptr && etat == Etat::nouveau)
        differees.reset();
}

PersistentIdentifier ModelRecord::persistentModelID() const
{
    return {conteneur, type, ligne};
}

bool ModelRecord::aDesChangements() const
{
    // An insertion or a deletion is a change by itself, even with no property bit set.
    if (etat == Etat::insere || etat == Etat::supprime)
        return true;
    return modifiees.any();
}

void ModelRecord::chargerLesDifferees() const
{
    if (!differees.any())
        return;
    // Reading the row takes a context, a record still attached to it and a row number above zero.
    if (contexte && etat != Etat::detache && ligne > 0) {
        contexte->chargerLesDifferees(const_cast<ModelRecord&>(*this));
        return;
    }
    // No row to read from any more (the row went with another context's save): what was not
    // read reads as nothing.
    for (int i = 0; i < type->proprietes.size(); ++i)
        if (differees[size_t(i)])
            valeurs.ecrire(
                *type, i, type->proprietes[i].optionnel ? QVariant() : type->proprietes[i].valeurParDefaut());
    // Cleared only after the loop, which uses these bits to pick the properties to fill.
    differees.reset();
}

void ModelRecord::rendreAutonome() const
{
    chargerLesDifferees();
    // Called for its side effect: brute() puts the resolved bytes back into valeurs.
    for (int i = 0; i < type->proprietes.size(); ++i)
        if (type->proprietes[i].stockageExterne)
            (void)brute(i);
}

ValeursCompactes ModelRecord::copierLesValeurs(const RetenueDArene& arene) const
{
    if (contexte)
        contexte->verifierLeFil();
    rendreAutonome();
    return valeurs.copier(*type, arene);
}

QVariant ModelRecord::brute(int index) const
{
    if (differees[size_t(index)])
        chargerLesDifferees();
    QVariant v = valeurs.lire(*type, index);
    // The resolved value replaces the external reference in valeurs, so the next read finds it
    // there.
    if (v.metaType() == QMetaType::fromType<DonneesExternes>()) {
        v = ValeursSQLite::resoudre(v, type->proprietes[index]);
        valeurs.ecrire(*type, index, v);
    }
    return v;
}

QVariant ModelRecord::valeur(int index) const
{
    if (contexte)
        contexte->verifierLeFil();
    observation.acces(index);
    return brute(index);
}

void ModelRecord::setValeur(int index, const QVariant& nouvelle)
{
    if (contexte)
        contexte->verifierLeFil();
    observation.modifier(index, [&] {
        valeurs.ecrire(*type, index, nouvelle);
        // A written property no longer needs its stored value; with the bit left set, the next
        // read would go to the store for it.
        differees[size_t(index)] = false;
        if (contexte && etat != Etat::detache) {
            modifiees[size_t(index)] = true;
            contexte->marquerModifie(this);
        }
    });
    if (contexte && etat != Etat::detache)
        contexte->changements().signalerModification(persistentModelID(), index);
}

QVariant ModelRecord::valeur(const QString& propriete) const
{
    const int index = type->indexDe(propriete);
    // An unknown name gives an invalid QVariant and reports no access.
    return index < 0 ? QVariant() : valeur(index);
}

void ModelRecord::setValeur(const QString& propriete, const QVariant& nouvelle)
{
    const int index = type->indexDe(propriete);
    // An unknown name is ignored: nothing is written, marked or announced.
    if (index >= 0)
        setValeur(index, nouvelle);
}
