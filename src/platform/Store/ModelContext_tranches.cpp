// SPDX-License-Identifier: GPL-3.0-or-later
// The save of many changed records a slice at a time (ModelContext::sauvegarderEnTranches).
#include "platform/Store/ModelContext.h"

#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/TransactionDeSauvegarde.h"

#include <QDeadlineTimer>

#include <sqlite3.h>

#include <vector>

// The transaction held open over the slices, the records it writes with the properties each had
// changed when it began, and the next one to write.
struct ModelContext::SauvegardeEnTranches {
    SauvegardeEnTranches(sqlite3* connexion, QString support) : ecriture(connexion, std::move(support)) {}

    struct AEcrire {
        std::shared_ptr<ModelRecord> record;
        std::bitset<128> proprietes;
    };
    TransactionDeSauvegarde ecriture;
    std::vector<AEcrire> records;
    QHash<const ModelRecord*, qsizetype> positions;
    size_t suivant = 0;
};

bool ModelContext::sauvegarderEnTranches(const QDeadlineTimer& limite)
{
    verifierLeFil();
    if (!enCours) {
        if (!inseres.isEmpty() || !supprimes.isEmpty()) {
            save();
            return !hasChanges();
        }
        if (modifies.isEmpty())
            return true;
        // Over many records the start takes a few milliseconds of its own: the rows are written
        // from the next slice when it has had its time.
        commencerEnTranches();
        if (limite.hasExpired())
            return false;
    }
    // The commit comes with a slice of its own when this one has written rows and had its time.
    const bool aEcrire = enCours->suivant < enCours->records.size();
    if (!ecrireUneTranche(limite) || (aEcrire && limite.hasExpired()))
        return false;
    validerLesTranches();
    return !hasChanges();
}

void ModelContext::terminerLaSauvegarde()
{
    verifierLeFil();
    if (!enCours)
        return;
    (void)ecrireUneTranche(QDeadlineTimer(QDeadlineTimer::Forever));
    validerLesTranches();
}

void ModelContext::abandonnerLaSauvegarde()
{
    verifierLeFil();
    if (enCours)
        abandonnerLesTranches(std::nullopt);
}

void ModelContext::commencerEnTranches()
{
    if (conteneur->estAbime())
        throw ErreurDeStockage(ErreurDeStockage::Genre::abimee, SQLITE_CORRUPT,
            QStringLiteral("enregistrement refusé : une partie du fichier ne se lit plus"));
    auto tranches = std::make_unique<SauvegardeEnTranches>(connexion.connexion(), conteneur->dossierDeSupport());
    try {
        tranches->ecriture.commencer();
    } catch (const ErreurDeStockage& erreur) {
        conteneur->noterLEchec(erreur.codeSQLite);
        throw;
    }
    tranches->records.reserve(size_t(modifies.size()));
    tranches->positions.reserve(modifies.size());
    for (ModelRecord* record : modifiesDansLOrdreDesLignes()) {
        std::shared_ptr<ModelRecord> garde = enregistres.value(record->persistentModelID());
        if (!garde || record->etat != ModelRecord::Etat::persistant)
            continue;
        tranches->positions.insert(record, qsizetype(tranches->records.size()));
        tranches->records.push_back({std::move(garde), record->modifiees});
        // From now on the record's bits tell the changes made after this save began.
        record->modifiees.reset();
    }
    modifies.clear();
    enCours = std::move(tranches);
}

bool ModelContext::ecrireUneTranche(const QDeadlineTimer& limite)
{
    SauvegardeEnTranches& tranches = *enCours;
    try {
        while (tranches.suivant < tranches.records.size()) {
            const auto& [record, proprietes] = tranches.records[tranches.suivant++];
            // A record that left the context or was deleted meanwhile is not written, as save()
            // writes only the persistent ones.
            if (record->contexte == this && record->etat == ModelRecord::Etat::persistant)
                ecrireUnModifie(tranches.ecriture, *record, proprietes);
            if (tranches.suivant % 16 == 0 && limite.hasExpired())
                break;
        }
    } catch (const ErreurDeStockage& erreur) {
        abandonnerLesTranches(erreur.codeSQLite);
        throw;
    }
    return tranches.suivant >= tranches.records.size();
}

void ModelContext::validerLesTranches()
{
    SauvegardeEnTranches& tranches = *enCours;
    std::unique_lock<std::mutex> tenue;
    quint64 validation = 0;
    try {
        if (!tranches.ecriture.disparus.isEmpty())
            throw ErreurDeStockage(ErreurDeStockage::Genre::disparu, 0,
                QStringLiteral("%1 enregistrement(s) supprimé(s) entre-temps par une autre tâche ; leurs modifications "
                               "sont abandonnées")
                    .arg(tranches.ecriture.disparus.size()));
        tenue = conteneur->tenirLesValidations();
        tranches.ecriture.valider();
        validation = ++conteneur->validations;
    } catch (const ErreurDeStockage& erreur) {
        if (tenue.owns_lock())
            tenue.unlock();
        abandonnerLesTranches(erreur.codeSQLite);
        throw;
    }
    const std::unique_ptr<SauvegardeEnTranches> faite = std::move(enCours);
    NotificationDeSauvegarde notification = notificationDe(validation);
    notification.modifies.reserve(qsizetype(faite->records.size()));
    notification.proprietesModifiees.reserve(qsizetype(faite->records.size()));
    for (const auto& [record, proprietes] : faite->records) {
        if (record->contexte != this || record->etat != ModelRecord::Etat::persistant)
            continue;
        notification.modifies.push_back(record->persistentModelID());
        notification.proprietesModifiees.push_back(proprietes);
    }
    faite->ecriture.retirerLesFichiersLiberes();
    // Delivered at once on this thread, where an observer may save again: the commits are let go
    // first.
    tenue.unlock();
    conteneur->annoncer(std::move(notification));
}

void ModelContext::abandonnerLesTranches(std::optional<int> codeSQLite)
{
    const std::unique_ptr<SauvegardeEnTranches> tranches = std::move(enCours);
    if (codeSQLite)
        conteneur->noterLEchec(*codeSQLite);
    tranches->ecriture.annuler();
    retirerLesDisparus(tranches->ecriture.disparus);
    // The changes are pending again, with those made since the save began.
    for (const auto& [record, proprietes] : tranches->records) {
        if (record->contexte != this)
            continue;
        record->modifiees |= proprietes;
        modifies.insert(record.get());
    }
}

QList<const ModelRecord*> ModelContext::enCoursRetenus(const DescriptionDeType& type) const
{
    QList<const ModelRecord*> retenus;
    if (!enCours)
        return retenus;
    for (const auto& aEcrire : enCours->records) {
        ModelRecord* record = aEcrire.record.get();
        if (&record->description() == &type && record->contexte == this
            && record->etat == ModelRecord::Etat::persistant && !modifies.contains(record))
            retenus.push_back(record);
    }
    return retenus;
}

std::bitset<128> ModelContext::enCoursPour(const ModelRecord& record) const
{
    if (!enCours)
        return {};
    const auto position = enCours->positions.constFind(&record);
    return position == enCours->positions.cend() ? std::bitset<128>() : enCours->records[size_t(*position)].proprietes;
}

NotificationDeSauvegarde ModelContext::notificationDe(quint64 validation) const
{
    NotificationDeSauvegarde notification;
    notification.conteneur = conteneur->identite();
    notification.contexte = numero_;
    notification.duContextePrincipal = principal;
    notification.validation = validation;
    return notification;
}
