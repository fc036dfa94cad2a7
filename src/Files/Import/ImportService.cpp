// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/ImportService.h"

#include "Library/Photos/PresenceDesFichiers.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"
#include "platform/Threads/Annulation.h"

#include <QCoro/QCoroFuture>

#include <algorithm>

ImportService::ImportService(Horloge& horloge) : horloge(horloge) {}

bool ImportService::isImporting() const
{
    return champs.lire(cleIsImporting, isImporting_);
}

qsizetype ImportService::importedCount() const
{
    return champs.lire(cleImportedCount, importedCount_);
}

qsizetype ImportService::totalToImport() const
{
    return champs.lire(cleTotalToImport, totalToImport_);
}

QStringList ImportService::skippedDuplicates() const
{
    return champs.lire(cleSkippedDuplicates, skippedDuplicates_);
}

QStringList ImportService::skippedUnreadable() const
{
    return champs.lire(cleSkippedUnreadable, skippedUnreadable_);
}

QStringList ImportService::skippedTooLarge() const
{
    return champs.lire(cleSkippedTooLarge, skippedTooLarge_);
}

QStringList ImportService::skippedUnnamable() const
{
    return champs.lire(cleSkippedUnnamable, skippedUnnamable_);
}

qsizetype ImportService::laissesParLArret() const
{
    if (!arretDemande())
        return 0;
    return std::max<qsizetype>(totalToImport() - importedCount(), 0);
}

QString ImportService::currentFileName() const
{
    return champs.lire(cleCurrentFileName, currentFileName_);
}

bool ImportService::echecDEnregistrement() const
{
    return champs.lire(cleEchecDEnregistrement, echecDEnregistrement_);
}

QSet<QUuid> ImportService::lastImportedIDs() const
{
    return champs.lire(cleLastImportedIDs, lastImportedIDs_);
}

bool ImportService::arretDemande() const
{
    return champs.lire(cleArretDemande, arretDemande_);
}

void ImportService::setArretDemande(bool demande)
{
    arret->store(demande);
    champs.changer(cleArretDemande, arretDemande_, demande);
}

void ImportService::terminer()
{
    champs.changer(cleIsImporting, isImporting_, false);
    champs.changer(cleCurrentFileName, currentFileName_, QString());
}

QCoro::Task<void> ImportService::refreshMissingFiles(ModelContext& contexte, std::stop_token jeton)
{
    // The stored paths and flags are read on a worker of its own, without a record made, and the
    // disk is asked there: the main thread only changes the photos that differ.
    QHash<QUuid, bool> ecarts;
    {
        ActeurDeModele lecteur(contexte.container().shared_from_this(), QStringLiteral("pictavo.fichiers-manquants"),
            QThread::LowPriority);
        auto verification = lecteur.executer(&PresenceDesFichiers::lireLesEcarts, jeton);
        try {
            ecarts = co_await verification;
        } catch (const TacheAnnulee&) {
            co_return;
        } catch (const std::exception& erreur) {
            JournalSysteme::avertissement(
                QStringLiteral("Pictavo — fichiers manquants non cherchés : ") + QString::fromUtf8(erreur.what()));
            co_return;
        }
    }
    if (jeton.stop_requested())
        co_return; // the caller and the context may be gone: nothing marked, nothing saved
    (void)co_await PresenceDesFichiers::appliquer(contexte, std::move(ecarts), std::move(jeton));
}
