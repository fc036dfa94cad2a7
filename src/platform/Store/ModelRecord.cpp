// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/ModelRecord.h"

#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/DonneesExternes.h"
#include "platform/Store/ModelContext.h"

#include <QFile>

ModelRecord::ModelRecord(const DescriptionDeType& type) : type(&type)
{
    Q_ASSERT(type.proprietes.size() <= 128);
    valeurs.reserve(type.proprietes.size());
    for (const auto& propriete : type.proprietes)
        valeurs.push_back(propriete.valeurParDefaut());
}

ModelRecord::ModelRecord(const DescriptionDeType& type, QList<QVariant>&& valeursStockees)
    : type(&type), valeurs(std::move(valeursStockees))
{
    Q_ASSERT(valeurs.size() == type.proprietes.size());
}

ModelRecord::~ModelRecord() = default;

PersistentIdentifier ModelRecord::persistentModelID() const
{
    return {conteneur, type, ligne};
}

bool ModelRecord::aDesChangements() const
{
    if (etat == Etat::insere || etat == Etat::supprime)
        return true;
    return modifiees.any();
}

const QVariant& ModelRecord::brute(int index) const
{
    QVariant& v = valeurs[index];
    if (v.metaType() == QMetaType::fromType<DonneesExternes>()) {
        QFile fichier(v.value<DonneesExternes>().chemin);
        if (fichier.open(QIODevice::ReadOnly))
            v = fichier.readAll();
        else
            v = type->proprietes[index].optionnel ? QVariant() : QVariant(QByteArray());
    }
    return v;
}

QVariant ModelRecord::valeur(int index) const
{
    observation.acces(index);
    return brute(index);
}

void ModelRecord::setValeur(int index, const QVariant& nouvelle)
{
    if (contexte)
        contexte->verifierLeFil();
    observation.modifier(index, [&] {
        valeurs[index] = nouvelle;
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
    return index < 0 ? QVariant() : valeur(index);
}

void ModelRecord::setValeur(const QString& propriete, const QVariant& nouvelle)
{
    const int index = type->indexDe(propriete);
    if (index >= 0)
        setValeur(index, nouvelle);
}
