// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/TravailDEcriture.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/ValeursParDefaut.h"
#include "Metadata/EcritureParLot.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Sheets/Export/RapportDEcriture.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QDateTime>
#include <QSet>

// Carries one batch of photo writes from its start to its report. The launch fills every field of
// the run and only then creates the task, whose body hands the photos to the writer and passes the
// summary on to the ending step. That step sets the statuses, saves, then calls the sheet and the
// application in turn. The progress callback and the ending share one counter, which tells how
// many photos an interrupted run left aside.
std::shared_ptr<TravailDEcriture> TravailDEcriture::lancer(const QList<std::shared_ptr<Photo>>& photos,
    ModelContext& contexte, const AppSettings& settings, JeuDeChamps jeu, std::optional<QString> dossier,
    bool garderLesExistants, Feuille feuille, Suites suites)
{
    std::shared_ptr<TravailDEcriture> travail(new TravailDEcriture);
    for (const auto& photo : photos)
        travail->identifiants.append(photo->identifier());
    // Shared ownership keeps the container alive through the wait, since terminer() needs its main
    // context afterwards.
    travail->conteneur = contexte.container().shared_from_this();
    travail->settings = &settings;
    travail->jeu = std::move(jeu);
    travail->dossier = std::move(dossier);
    travail->garderLesExistants = garderLesExistants;
    travail->feuille = std::move(feuille);
    travail->suites = std::move(suites);
    appliquerLesValeursParDefaut(photos, &settings);
    // The body holds the run until its end, whoever else lets go of it.
    travail->tache_.emplace([travail, photos](std::stop_token arret) -> QCoro::Task<void> {
        return travail->executer(photos, std::move(arret));
    });
    return travail;
}

void TravailDEcriture::detacher()
{
    // The callbacks are emptied before the stop is requested, so nothing that follows can reach
    // the sheet; each call site tests its callback first.
    feuille = {};
    if (tache_)
        tache_->annuler();
}

QCoro::Task<void> TravailDEcriture::executer(QList<std::shared_ptr<Photo>> photos, std::stop_token arret)
{
    // The sheet has stored the run and shown that it works before anything can end.
    co_await ceder();
    MetadataWriter::DemandeDEcriture demande;
    demande.destination = dossier;
    demande.addUnderNewName = garderLesExistants;
    demande.progress = [this](int fait, int total) {
        traitees = fait;
        if (feuille.progression)
            feuille.progression(fait, total);
    };
    // Counted before the list is moved into the writer.
    const int total = int(photos.size());
    auto ecriture = MetadataWriter::write(std::move(photos), *settings, jeu, std::move(demande), arret);
    const MetadataWriter::Summary resume = co_await ecriture;
    // A stop requested after the last photo is no interruption: 10 handled of 10 gives false, 4 of
    // 10 gives true.
    terminer(resume, arret.stop_requested() && traitees < total);
}

void TravailDEcriture::terminer(const MetadataWriter::Summary& resume, bool interrompu)
{
    // With 10 photos and 4 handled, 6 are reported as left aside, but 0 when the summary carries
    // its own reason for stopping.
    const int nonTraitees = interrompu && resume.arret.isEmpty() ? int(identifiants.size()) - traitees : 0;
    const RapportDEcriture rapport = RapportDEcriture::depuis(resume, dossier.has_value(), nonTraitees);

    ModelContext& contexte = conteneur->mainContext();
    const QList<std::shared_ptr<Photo>> photos
        = contexte.fetch<Photo>(QSet<QUuid>(identifiants.begin(), identifiants.end()));
    const QDateTime maintenant = QDateTime::currentDateTimeUtc();
    for (const auto& photo : photos) {
        const QUuid id = photo->identifier();
        const auto statut
            = statutApresEcriture(photo->status(), resume.succeededIDs.contains(id), resume.partialIDs.contains(id));
        if (!statut)
            continue;
        photo->setStatus(*statut);
        if (*statut == PhotoStatus::exporte)
            photo->setLastExportedAt(maintenant);
    }
    (void)Enregistrement::save(contexte);

    const Banner banniere = rapport.banniere();
    if (feuille.fin)
        feuille.fin(rapport);
    // Set before onFinished, so a listener that asks estFini() gets true.
    fini = true;
    if (suites.onFinished)
        suites.onFinished(banniere);
    if (rapport.avecErreurs)
        return;
    if (suites.notifier)
        suites.notifier(banniere.title, banniere.message);
    // Called through a copy: closing the sheet may lead to detacher(), which empties `feuille` and
    // would destroy the function while it runs.
    if (const auto fermer = feuille.fermer)
        fermer();
}
