// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PartDesStatistiques.h"

#include "Models/Records/Photo.h"

namespace {

void compter(QHash<QString, qint64>& table, const QString& cle, qint64 signe)
{
    auto it = table.find(cle);
    if (it == table.end())
        it = table.insert(cle, 0);
    *it += signe;
    if (*it == 0)
        table.erase(it);
}

// `texte` shares the text of `dernier` when both are equal, else becomes the last one met.
void partagerLeTexte(QString& texte, QString& dernier)
{
    if (texte == dernier)
        texte = dernier;
    else
        dernier = texte;
}

// The same text at the same address: no need to read either.
bool memeTexteDesParts(const QString& a, const QString& b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

} // namespace

PartDesStatistiques PartDesStatistiques::de(const std::shared_ptr<Photo>& photo)
{
    // Read field by field: a LibraryStats of one photo would build two tables for each.
    PartDesStatistiques part{LibraryStats::compteDe(*photo)};
    // The photos of an import, made one after the other, share one copy of their status and of
    // their batch: the runs of a removal (CumulDesParts) tell them equal by address, without
    // reading each photo's texts where they lie in memory.
    thread_local QString dernierStatut;
    thread_local QString dernierLot;
    partagerLeTexte(part.statut, dernierStatut);
    partagerLeTexte(part.lot, dernierLot);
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

void CumulDesParts::Serie::suivre(const QString& suivant, QHash<QString, qint64>& table, int signe)
{
    if (longueur != 0 && !memeTexteDesParts(suivant, texte))
        terminer(table, signe);
    if (longueur == 0)
        texte = suivant;
    ++longueur;
}

void CumulDesParts::Serie::terminer(QHash<QString, qint64>& table, int signe)
{
    if (longueur != 0)
        ::compter(table, texte, signe * longueur);
    longueur = 0;
}

void CumulDesParts::compter(const PartDesStatistiques& part, LibraryStats& stats)
{
    stats.total += signe;
    stats.missingLocation += part.sansLieu ? signe : 0;
    stats.missingDate += part.sansDate ? signe : 0;
    stats.missingFile += part.fichierManquant ? signe : 0;
    stats.visages += part.visage ? signe : 0;
    stats.plaques += part.plaque ? signe : 0;
    statuts.suivre(part.statut, stats.byStatus, signe);
    if (!part.lot.isEmpty())
        lots.suivre(part.lot, stats.batches, signe);
}

void CumulDesParts::terminer(LibraryStats& stats)
{
    statuts.terminer(stats.byStatus, signe);
    lots.terminer(stats.batches, signe);
}
