// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/PointsDeControleDeFond.h"

#include "platform/Log/JournalSysteme.h"
#include "platform/Store/FichierDeMagasin.h"
#include "platform/Threads/FileSerie.h"

#include <sqlite3.h>

#include <optional>

// On the worker only.
struct PointsDeControleDeFond::Etat {
    std::function<FichierDeMagasin()> ouvrir;
    std::optional<FichierDeMagasin> connexion;
    bool echecSignale = false;
};

PointsDeControleDeFond::PointsDeControleDeFond(std::function<FichierDeMagasin()> ouvrir)
    : etat(std::make_shared<Etat>()),
      file(std::make_unique<FileSerie>(QStringLiteral("pictavo.points-de-controle"), QThread::LowPriority))
{
    etat->ouvrir = std::move(ouvrir);
}

PointsDeControleDeFond::~PointsDeControleDeFond()
{
    // The worker's thread starts with its first checkpoint: without one, nothing to close.
    if (demandes.load(std::memory_order_acquire))
        file->ajouter([etat = etat] { etat->connexion.reset(); });
    file.reset();
}

void PointsDeControleDeFond::surveiller(sqlite3* connexion)
{
    // Replaces SQLite's own hook, the one that checkpoints inside the commit.
    sqlite3_wal_hook(connexion, &PointsDeControleDeFond::apresUnCommit, this);
}

int PointsDeControleDeFond::apresUnCommit(void* moi, sqlite3*, const char*, int pages)
{
    if (pages >= seuilEnPages)
        static_cast<PointsDeControleDeFond*>(moi)->demander();
    return SQLITE_OK;
}

void PointsDeControleDeFond::demander()
{
    if (demande.exchange(true, std::memory_order_acq_rel))
        return; // one is queued already
    demandes.store(true, std::memory_order_release);
    file->ajouter([this, etat = etat] {
        // Cleared first: a commit during the checkpoint may ask for the next one.
        demande.store(false, std::memory_order_release);
        try {
            if (!etat->connexion)
                etat->connexion.emplace(etat->ouvrir());
        } catch (const std::exception& erreur) {
            if (!std::exchange(etat->echecSignale, true))
                JournalSysteme::avertissement(QStringLiteral("Pictavo — point de contrôle du magasin impossible : ")
                    + QString::fromUtf8(erreur.what()));
            return;
        }
        sqlite3* base = etat->connexion->connexion();
        const int code = sqlite3_wal_checkpoint_v2(base, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // Busy: a writer holds the log; the next commit past the threshold asks again.
        if (code != SQLITE_OK && code != SQLITE_BUSY && !std::exchange(etat->echecSignale, true))
            JournalSysteme::avertissement(
                QStringLiteral("Pictavo — point de contrôle du magasin : ") + QString::fromUtf8(sqlite3_errmsg(base)));
    });
}
