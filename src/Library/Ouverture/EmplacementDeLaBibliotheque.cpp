// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/EmplacementDeLaBibliotheque.h"

#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/FichierDeMagasin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Companions of a store, moved with it in this order.
const QLatin1String compagnons[] = {QLatin1String(".default_SUPPORT"), QLatin1String("Vignettes Pictavo"),
    QLatin1String("default.store-wal"), QLatin1String("default.store-shm")};

// The store could not be read: only a file that is not a database is foreign; anything else
// (locked, I/O error, cannot be opened) may well be the user's library, which stays where it is.
EtatDeLAncienneBibliotheque verificationImpossible(const QString& magasin, const Echec& echec)
{
    // This test separates a foreign file, which is ignored from then on, from a library that is
    // only unreadable for now and must still be opened.
    if (FichierDeMagasin::estPasUneBase(echec.code))
        return EtatDeLAncienneBibliotheque::etrangere;
    const QString ligne = QStringLiteral("Pictavo — bibliothèque non vérifiable, ouverte à sa place : ") + magasin
        + QStringLiteral(" : ") + echec.message + QStringLiteral(" (") + QString::number(echec.code) + QLatin1Char(')');
    JournalSysteme::erreur(ligne);
    return EtatDeLAncienneBibliotheque::aLaisserEnPlace;
}

} // namespace

// Opens the store, looks for the three tables, then asks for the checkpoint, in that order, so
// that a foreign database is never checkpointed. A failure to open or to list the tables goes
// through verificationImpossible.
EtatDeLAncienneBibliotheque etatDeLAncienneBibliotheque(const QString& magasin)
{
    const auto base = FichierDeMagasin::ouvrir(magasin);
    if (!base)
        return verificationImpossible(magasin, base.echec());
    const auto tables = base->tables();
    if (!tables)
        return verificationImpossible(magasin, tables.echec());
    // One missing table is enough to make the store foreign; further tables beside these three
    // make no difference.
    for (const char* table : {"ZPHOTO", "ZPRESET", "ZEXPORTPROFILE"})
        if (!tables->contains(QLatin1String(table)))
            return EtatDeLAncienneBibliotheque::etrangere;
    // Transactions still in the write-ahead log would be lost to a store separated from it, so the
    // move is allowed only once they are in the main file.
    return base->pointDeControle() ? EtatDeLAncienneBibliotheque::aDeplacer
                                   : EtatDeLAncienneBibliotheque::aLaisserEnPlace;
}

QString emplacementDeLaBibliotheque(const QString& dossierApplicationSupport)
{
    const QDir support(dossierApplicationSupport);
    const QString dossierDeLApplication = support.filePath(QStringLiteral("Pictavo"));
    const QDir application(dossierDeLApplication);
    const QString nouveau = application.filePath(QStringLiteral("default.store"));
    const QString ancien = support.filePath(QStringLiteral("default.store"));

    QDir().mkpath(dossierDeLApplication);
    // A store already in the new place wins, and the old one is not even tested. With no old file,
    // the new path is returned for a store yet to be created.
    if (SystemeDeFichiers::existe(nouveau) || !QFileInfo(ancien).isFile())
        return nouveau;

    switch (etatDeLAncienneBibliotheque(ancien)) {
    case EtatDeLAncienneBibliotheque::etrangere: return nouveau;
    case EtatDeLAncienneBibliotheque::aLaisserEnPlace: return ancien;
    case EtatDeLAncienneBibliotheque::aDeplacer: break;
    }

    QStringList deplaces;
    // Companions go before the store. If the program stops in between, the new store is still
    // missing at the next start, so the move is tried again and the companions already moved are
    // skipped for want of a source. Only those moved in this run are noted in deplaces.
    for (const QLatin1String nom : compagnons) {
        const QString source = support.filePath(nom);
        const QString destination = application.filePath(nom);
        if (SystemeDeFichiers::existe(source) && !SystemeDeFichiers::existe(destination)
            && SystemeDeFichiers::deplacerSansEcraser(source, destination))
            deplaces.append(nom);
    }
    if (SystemeDeFichiers::deplacerSansEcraser(ancien, nouveau))
        return nouveau;
    // The store stayed behind, so its companions go back beside it; those that were never moved
    // are left alone.
    for (const QString& nom : std::as_const(deplaces))
        SystemeDeFichiers::deplacerSansEcraser(application.filePath(nom), support.filePath(nom));
    return ancien;
}
