// SPDX-License-Identifier: GPL-3.0-or-later
// The import run, step by step: its start, the candidates, the chunks, and its end. GCC 12
// destroys twice a temporary with a destructor inside a co_await expression: every awaited future
// or task here is a named local first.
#include "Files/Import/ImportService.h"

#include "Files/Import/Importeur.h"
#include "Library/Disque/SignetsDeFichiers.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>

namespace {

QString nomDuFichierDe(const QString& chemin)
{
    return QFileInfo(chemin).fileName();
}

} // namespace

struct ImportService::Deroulement {
    BatchValues valeurs;
    std::optional<QString> nomDuLot;
    // The settings' defaults, read once before the first chunk.
    Importeur::ValeursParDefaut defauts;

    QList<PhotoCreee> creees;
    QList<PhotoCreee> enregistrees;
    // The SQLite code of a failed save, which tells the user why (a full disk...).
    std::optional<int> echec;
    qsizetype creeesDepuisLaSauvegarde = 0;
    Horloge::Instant derniereSauvegarde;
};

QCoro::Task<int> ImportService::importFiles(QStringList chemins, BatchValues valeurs, std::optional<QString> nomDuLot,
    ModelContext& contexte, const AppSettings& reglages)
{
    if (isImporting_)
        co_return 0;
    commencer();
    Deroulement deroulement;
    deroulement.valeurs = std::move(valeurs);
    deroulement.nomDuLot = std::move(nomDuLot);
    // A failure of the store on the way (the actor's connection refused, a read that failed) ends
    // the run as a failed save does: said to the user, with nothing half saved, and the service
    // free for the next import.
    try {
        auto preparation = candidatsAImporter(std::move(chemins), contexte);
        std::optional<QList<Candidate>> candidats = co_await preparation;
        if (!candidats) {
            terminer();
            co_return 0;
        }
        auto importation = importer(std::move(*candidats), contexte, reglages, deroulement);
        co_await importation;
    } catch (const ErreurDeStockage& erreur) {
        JournalSysteme::erreur(QStringLiteral("Pictavo — import interrompu : ") + erreur.message);
        deroulement.echec = erreur.codeSQLite;
    } catch (const std::exception& erreur) {
        JournalSysteme::erreur(QStringLiteral("Pictavo — import interrompu : ") + QString::fromUtf8(erreur.what()));
        deroulement.echec = 0;
    }
    co_return conclure(deroulement, contexte);
}

void ImportService::commencer()
{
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
}

QCoro::Task<std::optional<QList<ImportService::Candidate>>> ImportService::candidatsAImporter(
    QStringList chemins, ModelContext& contexte)
{
    auto groupement = surUnFil([chemins] { return groupCandidates(chemins); });
    QList<Candidate> candidats = co_await groupement;
    champs.changer(cleTotalToImport, totalToImport_, candidats.size());
    if (candidats.isEmpty())
        co_return std::nullopt;
    if (!Enregistrement::save(contexte)) {
        champs.changer(cleEchecDEnregistrement, echecDEnregistrement_, true);
        co_return std::nullopt;
    }
    co_return candidats;
}

QCoro::Task<void> ImportService::importer(
    QList<Candidate> candidats, ModelContext& contexte, const AppSettings& reglages, Deroulement& deroulement)
{
    Importeur importeur(contexte.container().shared_from_this());
    auto doublons = importeur.ecarterLesDoublons(candidats);
    const Importeur::Tri tri = co_await doublons;
    champs.changer(cleSkippedDuplicates, skippedDuplicates_, tri.doublons);
    champs.changer(cleImportedCount, importedCount_, tri.doublons.size());
    auto completion = completerLesJumeaux(tri.paires, contexte);
    co_await completion;

    deroulement.defauts = {reglages.defaultPseudonym(), reglages.defaultLicense(), reglages.defaultCredit(),
        reglages.defaultSource(), reglages.defaultCopyright()};
    deroulement.derniereSauvegarde = horloge.maintenant();
    for (qsizetype suivant = 0; suivant < tri.aImporter.size() && !arretDemande_;) {
        const QList<Candidate> tranche = tri.aImporter.mid(suivant, candidatsParTranche);
        suivant += tranche.size();
        auto importation = importerUneTranche(importeur, tranche, deroulement);
        const bool continuer = co_await importation;
        if (!continuer)
            break;
    }
    if (!deroulement.echec) {
        auto sauvegarde = importeur.enregistrer();
        deroulement.echec = co_await sauvegarde;
        if (!deroulement.echec)
            deroulement.enregistrees = deroulement.creees;
    }
}

QCoro::Task<bool> ImportService::importerUneTranche(
    Importeur& importeur, QList<Candidate> tranche, Deroulement& deroulement)
{
    auto lecture = scanner(tranche, arret);
    const QList<ScannedFile> lus = co_await lecture;
    if (lus.isEmpty())
        co_return false; // stopped before any of the chunk was read
    const QList<ScannedFile> lisibles = ecarterLesIllisibles(lus);

    auto creation = importeur.creerLesPhotos(lisibles, deroulement.valeurs, deroulement.nomDuLot, deroulement.defauts);
    const Importeur::Creation faites = co_await creation;
    if (faites.echec) {
        deroulement.echec = faites.echec; // no room for the thumbnails: nothing more is saved
        co_return false;
    }
    const QList<PhotoCreee>& paires = faites.creees;
    deroulement.creees += paires;
    champs.changer(cleImportedCount, importedCount_, importedCount_ + lus.size());
    champs.changer(cleCurrentFileName, currentFileName_, nomDuFichierDe(lus.back().url));

    if (paires.size() + deroulement.creeesDepuisLaSauvegarde <= enregistrerAuDelaDe
        && horloge.maintenant() - deroulement.derniereSauvegarde <= enregistrerApres) {
        deroulement.creeesDepuisLaSauvegarde += paires.size();
        co_return true;
    }
    auto sauvegarde = importeur.enregistrer();
    deroulement.echec = co_await sauvegarde;
    if (deroulement.echec)
        co_return false;
    deroulement.derniereSauvegarde = horloge.maintenant();
    deroulement.enregistrees = deroulement.creees;
    deroulement.creeesDepuisLaSauvegarde = 0;
    co_return true;
}

QList<ImportService::ScannedFile> ImportService::ecarterLesIllisibles(const QList<ScannedFile>& lus)
{
    QList<ScannedFile> lisibles;
    QStringList illisibles = skippedUnreadable_;
    QStringList tropGrands = skippedTooLarge_;
    QStringList sansNom = skippedUnnamable_;
    for (const ScannedFile& lu : lus) {
        if (lu.estLisible())
            lisibles.push_back(lu);
        else if (lu.ecart == Ecart::tropGrand)
            tropGrands.push_back(nomDuFichierDe(lu.url));
        else if (lu.ecart == Ecart::nomIndecodable)
            sansNom.push_back(nomDuFichierDe(lu.url));
        else
            illisibles.push_back(nomDuFichierDe(lu.url));
    }
    champs.changer(cleSkippedUnreadable, skippedUnreadable_, illisibles);
    champs.changer(cleSkippedTooLarge, skippedTooLarge_, tropGrands);
    champs.changer(cleSkippedUnnamable, skippedUnnamable_, sansNom);
    return lisibles;
}

int ImportService::conclure(const Deroulement& deroulement, ModelContext& contexte)
{
    QSet<QUuid> identifiants;
    for (const PhotoCreee& photo : std::as_const(deroulement.enregistrees))
        identifiants.insert(photo.first);
    if (deroulement.echec) {
        champs.changer(cleEchecDEnregistrement, echecDEnregistrement_, true);
        // The import's unsaved photos are taken back: only the library's own changes, if any, stay
        // in memory.
        Enregistrement::signalerEchec(QStringLiteral("import"), *deroulement.echec,
            contexte.container().configuration().chemin, contexte.hasChanges());
        QList<QUuid> perdues;
        for (const PhotoCreee& photo : std::as_const(deroulement.creees)) {
            if (!identifiants.contains(photo.first))
                perdues.push_back(photo.first);
        }
        supprimerLesVignettes(perdues);
    }
    champs.changer(cleLastImportedIDs, lastImportedIDs_, identifiants);
    enregistrerLesSignets(deroulement.enregistrees, contexte.container().shared_from_this());
    JournalSysteme::information(
        QStringLiteral("Pictavo — import terminé : %1 photos ajoutées, %2 doublons, %3 illisibles")
            .arg(deroulement.enregistrees.size())
            .arg(skippedDuplicates_.size())
            .arg(skippedUnreadable_.size()));
    terminer();
    return int(deroulement.enregistrees.size());
}
