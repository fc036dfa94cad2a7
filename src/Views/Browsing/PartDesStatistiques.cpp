// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PartDesStatistiques.h"

#include "Models/Calculs/LibraryStats.h"

namespace {

void compter(QHash<QString, qint64>& table, const QString& cle, int signe)
{
    auto it = table.find(cle);
    if (it == table.end())
        it = table.insert(cle, 0);
    *it += signe;
    if (*it == 0)
        table.erase(it);
}

} // namespace

PartDesStatistiques PartDesStatistiques::de(const std::shared_ptr<Photo>& photo)
{
    const LibraryStats seule = LibraryStats::compute({photo});
    PartDesStatistiques part;
    if (!seule.byStatus.isEmpty())
        part.statut = seule.byStatus.cbegin().key();
    if (!seule.batches.isEmpty())
        part.lot = seule.batches.cbegin().key();
    part.sansLieu = seule.missingLocation > 0;
    part.sansDate = seule.missingDate > 0;
    part.fichierManquant = seule.missingFile > 0;
    part.visage = seule.visages > 0;
    part.plaque = seule.plaques > 0;
    return part;
}

void PartDesStatistiques::appliquer(LibraryStats& stats, int signe) const
{
    stats.total += signe;
    compter(stats.byStatus, statut, signe);
    if (!lot.isEmpty())
        compter(stats.batches, lot, signe);
    stats.missingLocation += sansLieu ? signe : 0;
    stats.missingDate += sansDate ? signe : 0;
    stats.missingFile += fichierManquant ? signe : 0;
    stats.visages += visage ? signe : 0;
    stats.plaques += plaque ? signe : 0;
}
