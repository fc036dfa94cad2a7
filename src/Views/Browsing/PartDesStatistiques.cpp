// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PartDesStatistiques.h"

#include "Models/Calculs/LibraryStats.h"
#include "Models/Records/Photo.h"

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
    // What LibraryStats::compute counts of one photo, read without making its tables (a save of
    // 500 photos takes the shares of 500 photos in on the main thread).
    PartDesStatistiques part;
    part.statut = photo->statusRaw();
    part.lot = photo->importBatchName();
    part.sansLieu = !photo->hasLocation();
    part.sansDate = !photo->dateTaken() || photo->dateIsUncertain();
    part.fichierManquant = photo->fileIsMissing();
    part.visage = photo->visageIdentifiable();
    part.plaque = photo->plaqueIdentifiable();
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
