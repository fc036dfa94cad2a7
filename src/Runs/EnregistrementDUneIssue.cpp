// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of one photo recorded on the main thread, and the new run over the failed photos.
#include "Runs/AnalysisCoordinator.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Service/PVAccount.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

using Kind = AnalysisCoordinator::PhotoOutcome::Kind;

// The place found for the photo's position, when it has none.
void reporterLeLieu(Photo& photo, const GeocodingService::Place& lieu)
{
    // A photo that already has a location is left wholly untouched, its geocoding mark included.
    if (photo.hasLocation())
        return;
    photo.setCity(lieu.city);
    photo.setRegion(lieu.region);
    photo.setCountry(lieu.country);
    // Unlike the three names above, a country code already on the photo is kept.
    if (photo.codePays().isEmpty())
        photo.setCodePays(lieu.countryCode);
    photo.setGeocodeAttempted(true);
}

} // namespace

void AnalysisCoordinator::noterLeSolde(qint64 credits)
{
    // The account's setter is called only for a changed value, while the cache and the balance
    // shown by the run are written each time.
    if (compte.credits() != credits)
        compte.setCredits(credits);
    compte.saveCache();
    setCreditsRemaining(credits);
}

// Applies one outcome in a fixed order: the run's counters and balance, then the photo and the
// lists of failed or waiting photos, then the save. Only after the save is it known whether a
// success counts as completed and whether the photo may leave the in-flight list. An outcome is
// still counted when its photo can no longer be found.
void AnalysisCoordinator::enregistrerLIssue(const PhotoOutcome& issue, const QString& lot, MetadataLanguage langue,
    bool ascii, const QString& interdits, bool geocoder, const std::shared_ptr<ModelContainer>& conteneur)
{
    QStringList noms = currentFileNames();
    noms.removeAll(issue.fileName);
    setCurrentFileNames(std::move(noms));
    setCreditsUsed(creditsUsed() + issue.creditsCharged);
    // An outcome that charged nothing brings no new balance and does not count as an analysed
    // photo.
    if (issue.creditsCharged >= 1) {
        noterLeSolde(issue.creditsRemaining);
        settings_.incrementAnalyzedCount();
    }

    ModelContext& contexte = conteneur->mainContext();
    // Stays null when the lookup fails or finds no photo; each later use of the photo tests for
    // it.
    std::shared_ptr<Photo> photo;
    if (auto trouvees = photosAvecIdentifiants({issue.id}, contexte); trouvees && !trouvees->isEmpty())
        photo = trouvees->first();

    const auto echec = [&](const QString& message) {
        setFailed(failed() + 1);
        QList<Failure> liste = failures();
        liste.append({QUuid::createUuid(), issue.id, issue.fileName, message});
        setFailures(std::move(liste));
    };
    // The first fatal message is kept: jobs that end later with another one do not replace it.
    const auto fatal = [&](const QString& message) {
        if (!fatalMessage())
            setFatalMessage(message);
    };

    const bool applique = issue.kind == Kind::success;
    Annulations::suivre(photo ? QList<std::shared_ptr<Photo>>{photo} : QList<std::shared_ptr<Photo>>{}, [&] {
        // The place is recorded whatever the kind of outcome, so a photo whose analysis failed
        // still keeps the place found for it. It goes in before the result is applied.
        if (photo && issue.lieu)
            reporterLeLieu(*photo, *issue.lieu);
        switch (issue.kind) {
        case Kind::success:
            if (photo) {
                appliquerLeResultat(issue.result, *photo, langue, ascii, interdits, geocoder, conteneur);
                photo->setStatus(PhotoStatus::pret);
                photo->setAnalysisError(std::nullopt);
                photo->setLastAnalyzedAt(QDateTime::currentDateTimeUtc());
            }
            break;
        case Kind::failure:
            echec(issue.message);
            if (photo) {
                photo->setStatus(PhotoStatus::erreur);
                photo->setAnalysisError(issue.message);
            }
            break;
        // A run-stopping error is not held against the photo: it counts as cancelled rather than
        // failed, and the photo goes back to the state of one still to be analysed.
        case Kind::fatal:
            fatal(issue.message);
            setCancelledCount(cancelledCount() + 1);
            if (photo)
                photo->setStatus(PhotoStatus::aTraiter);
            break;
        // The service may hold a result for this photo, so it is listed as waiting and enters
        // neither the failed nor the cancelled count. It may also carry a run-stopping message, as
        // when the connection is lost on the last attempt.
        case Kind::perdue: {
            if (issue.fatal)
                fatal(*issue.fatal);
            Attentes attentes = enAttente();
            attentes.insert(issue.id, issue.fileName);
            setEnAttente(std::move(attentes));
            if (photo)
                photo->setStatus(PhotoStatus::aTraiter);
            break;
        }
        case Kind::cancelled:
            setCancelledCount(cancelledCount() + 1);
            if (photo)
                photo->setStatus(PhotoStatus::aTraiter);
            break;
        }
    });

    if (Enregistrement::save(contexte)) {
        // A result the service charged for leaves the in-flight list only once it is stored: until
        // then its key can still fetch it again at no cost.
        if (issue.kind != Kind::perdue)
            LotRetenu::retirerEnVol(issue.id, lot);
        if (applique)
            setCompleted(completed() + 1);
        return;
    }
    // After a failed save, outcomes without a result still leave the in-flight list, as there is
    // nothing to fetch again. A success that was not stored stays there with the lost ones.
    if (issue.kind != Kind::perdue && !applique)
        LotRetenu::retirerEnVol(issue.id, lot);
    const QString probleme = traduire(Enregistrement::shared().probleme().value_or(u"Enregistrement impossible."_s));
    // A success that could not be stored moves to the failures: failed rises by one and completed
    // does not change. Being among the failures, the photo is also taken up by relancerLesEchecs.
    if (applique) {
        echec(traduire(u"Résultat reçu (et débité), mais la bibliothèque n'a pas pu l'enregistrer. Il reste "
                       u"affiché tant que l'app est ouverte, et sera gardé dès qu'un enregistrement réussira."_s));
        if (photo) {
            photo->setStatus(PhotoStatus::erreur);
            photo->setAnalysisError(
                traduire(u"Résultat non enregistré : la bibliothèque refuse l'écriture (disque plein ?)."_s));
        }
    }
    // Any failed save gives the run a fatal message, even when the outcome itself was a plain
    // failure or a cancellation.
    fatal(probleme);
}

void AnalysisCoordinator::relancerLesEchecs(const std::shared_ptr<ModelContainer>& conteneur)
{
    // A set, so that a photo listed in several failures is started once.
    QSet<QUuid> identifiants;
    for (const Failure& echec : failures())
        identifiants.insert(echec.photoID);
    if (identifiants.isEmpty())
        return;
    QList<std::shared_ptr<Photo>> photos;
    try {
        // The photos are read again from the library, so a failed photo that has since been
        // removed is left out.
        for (const auto& photo : conteneur->mainContext().fetch<Photo>()) {
            if (identifiants.contains(photo->identifier()))
                photos.append(photo);
        }
    } catch (const std::exception&) {
        return; // a library that cannot be read has nothing to analyse again
    }
    start(photos, conteneur, std::nullopt, remplacerDuLot());
}
