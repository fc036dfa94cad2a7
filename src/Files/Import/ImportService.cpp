// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/ImportService.h"

#include "Files/Import/Importeur.h"
#include "Library/Disque/SignetsDeFichiers.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PresenceDesFichiers.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"
#include "platform/Threads/Annulation.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>

#include <algorithm>

namespace {

QString nomDe(const QString& chemin)
{
    return QFileInfo(chemin).fileName();
}

} // namespace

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

QCoro::Task<int> ImportService::importFiles(QStringList chemins, BatchValues valeurs, std::optional<QString> nomDuLot,
    ModelContext& contexte, const AppSettings& reglages)
{
    if (isImporting_)
        co_return 0;
    champs.changer(cleIsImporting, isImporting_, true);
    champs.changer(cleArretDemande, arretDemande_, false);
    arret->store(false);
    champs.changer(cleImportedCount, importedCount_, qsizetype(0));
    champs.changer(cleTotalToImport, totalToImport_, qsizetype(0));
    champs.changer(cleSkippedDuplicates, skippedDuplicates_, QStringList());
    champs.changer(cleSkippedUnreadable, skippedUnreadable_, QStringList());
    champs.changer(cleSkippedTooLarge, skippedTooLarge_, QStringList());
    champs.changer(cleSkippedUnnamable, skippedUnnamable_, QStringList());
    champs.changer(cleLastImportedIDs, lastImportedIDs_, QSet<QUuid>());
    champs.changer(cleEchecDEnregistrement, echecDEnregistrement_, false);

    QList<PhotoCreee> creees;
    QList<PhotoCreee> enregistrees;
    // The SQLite code of a failed save, which tells the user why (a full disk...).
    std::optional<int> echec;
    // A failure of the store on the way (the actor's connection refused, a read that failed) ends
    // the run as a failed save does: said to the user, with nothing half saved, and the service
    // free for the next import.
    try {
        // GCC 12 destroys twice a temporary with a destructor inside a co_await expression: every
        // awaited future or task below is a named local first.
        auto groupement = surUnFil([chemins] { return groupCandidates(chemins); });
        const QList<Candidate> candidats = co_await groupement;
        champs.changer(cleTotalToImport, totalToImport_, candidats.size());
        if (candidats.isEmpty()) {
            terminer();
            co_return 0;
        }
        if (!Enregistrement::save(contexte)) {
            champs.changer(cleEchecDEnregistrement, echecDEnregistrement_, true);
            terminer();
            co_return 0;
        }

        Importeur importeur(contexte.container().shared_from_this());
        auto doublons = importeur.ecarterLesDoublons(candidats);
        const Importeur::Tri tri = co_await doublons;
        champs.changer(cleSkippedDuplicates, skippedDuplicates_, tri.doublons);
        champs.changer(cleImportedCount, importedCount_, tri.doublons.size());
        auto completion = completerLesJumeaux(tri.paires, contexte);
        co_await completion;

        const Importeur::ValeursParDefaut defauts{reglages.defaultPseudonym(), reglages.defaultLicense(),
            reglages.defaultCredit(), reglages.defaultSource(), reglages.defaultCopyright()};
        qsizetype creeesDepuisLaSauvegarde = 0;
        Horloge::Instant derniereSauvegarde = horloge.maintenant();

        for (qsizetype suivant = 0; suivant < tri.aImporter.size() && !arretDemande_;) {
            const QList<Candidate> tranche = tri.aImporter.mid(suivant, candidatsParTranche);
            suivant += tranche.size();
            auto lecture = scanner(tranche, arret);
            const QList<ScannedFile> lus = co_await lecture;
            if (lus.isEmpty())
                break; // stopped before any of the chunk was read
            QList<ScannedFile> lisibles;
            QStringList illisibles = skippedUnreadable_;
            QStringList tropGrands = skippedTooLarge_;
            QStringList sansNom = skippedUnnamable_;
            for (const ScannedFile& lu : lus) {
                if (lu.estLisible())
                    lisibles.push_back(lu);
                else if (lu.ecart == Ecart::tropGrand)
                    tropGrands.push_back(nomDe(lu.url));
                else if (lu.ecart == Ecart::nomIndecodable)
                    sansNom.push_back(nomDe(lu.url));
                else
                    illisibles.push_back(nomDe(lu.url));
            }
            champs.changer(cleSkippedUnreadable, skippedUnreadable_, illisibles);
            champs.changer(cleSkippedTooLarge, skippedTooLarge_, tropGrands);
            champs.changer(cleSkippedUnnamable, skippedUnnamable_, sansNom);

            auto creation = importeur.creerLesPhotos(lisibles, valeurs, nomDuLot, defauts);
            const Importeur::Creation faites = co_await creation;
            if (faites.echec) {
                echec = faites.echec; // no room for the thumbnails: nothing more is saved
                break;
            }
            const QList<PhotoCreee>& paires = faites.creees;
            creees += paires;
            champs.changer(cleImportedCount, importedCount_, importedCount_ + lus.size());
            champs.changer(cleCurrentFileName, currentFileName_, nomDe(lus.back().url));

            if (paires.size() + creeesDepuisLaSauvegarde > enregistrerAuDelaDe
                || horloge.maintenant() - derniereSauvegarde > enregistrerApres) {
                auto sauvegarde = importeur.enregistrer();
                echec = co_await sauvegarde;
                if (echec)
                    break;
                derniereSauvegarde = horloge.maintenant();
                enregistrees = creees;
                creeesDepuisLaSauvegarde = 0;
            } else {
                creeesDepuisLaSauvegarde += paires.size();
            }
        }
        if (!echec) {
            auto sauvegarde = importeur.enregistrer();
            echec = co_await sauvegarde;
            if (!echec)
                enregistrees = creees;
        }
    } catch (const ErreurDeStockage& erreur) {
        JournalSysteme::erreur(QStringLiteral("Pictavo — import interrompu : ") + erreur.message);
        echec = erreur.codeSQLite;
    } catch (const std::exception& erreur) {
        JournalSysteme::erreur(QStringLiteral("Pictavo — import interrompu : ") + QString::fromUtf8(erreur.what()));
        echec = 0;
    }

    QSet<QUuid> identifiants;
    for (const PhotoCreee& photo : std::as_const(enregistrees))
        identifiants.insert(photo.first);
    if (echec) {
        champs.changer(cleEchecDEnregistrement, echecDEnregistrement_, true);
        Enregistrement::signalerEchec(QStringLiteral("import"), *echec, contexte.container().configuration().chemin);
        QList<QUuid> perdues;
        for (const PhotoCreee& photo : std::as_const(creees)) {
            if (!identifiants.contains(photo.first))
                perdues.push_back(photo.first);
        }
        supprimerLesVignettes(perdues);
    }
    champs.changer(cleLastImportedIDs, lastImportedIDs_, identifiants);
    enregistrerLesSignets(enregistrees, contexte.container().shared_from_this());
    JournalSysteme::information(
        QStringLiteral("Pictavo — import terminé : %1 photos ajoutées, %2 doublons, %3 illisibles")
            .arg(enregistrees.size())
            .arg(skippedDuplicates_.size())
            .arg(skippedUnreadable_.size()));
    terminer();
    co_return int(enregistrees.size());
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
