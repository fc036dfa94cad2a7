// SPDX-License-Identifier: GPL-3.0-or-later
// A result of the service written into its photo, and the place found later for its position.
#include "Runs/AnalysisCoordinator.h"

#include "Files/Import/FusionDeMotsCles.h"
#include "Library/Annulations/Annulations.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Metadata/RestrictionDesCaracteres.h"
#include "Models/Records/Photo.h"
#include "Models/Referentiels/CodePaysISO.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Models/Texte/Caracteres.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Vocabulaires/PeopleCount.h"
#include "Models/Vocabulaires/Vocabulaire.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoro/QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

// Writes a result into its photo: texts and keywords, then categories, people and flags, and the
// place last. The batch's replace flag decides whether existing values give way; without it,
// mostly gaps are filled. The place comes from the result, or from a lookup of the photo's
// coordinates that ends after the method has returned. `geocodagesEnCours` holds the photos whose
// lookup is pending, so that none is asked twice at once. The late lookup saves its own change,
// while `appliquerLeResultat` leaves saving to its caller.
QString codeDuPays(const QString& pays, const QString& codeDuResultat)
{
    // The code drawn from the country's name wins; the service's code serves only when the name
    // gives none.
    return codePaysISO(pays).value_or(codeDuResultat);
}

// Fills the parts of a place the photo lacks, from the result.
void completerLeLieu(Photo& photo, const AnalysisResult& resultat, bool ascii, const QString& interdits)
{
    if (!photo.city().isEmpty()) {
        if (photo.region().isEmpty() && !resultat.region.isEmpty())
            photo.setRegion(restreindreTexte(resultat.region, ascii, interdits));
        if (photo.country().isEmpty() && !resultat.country.isEmpty())
            photo.setCountry(restreindreTexte(resultat.country, ascii, interdits));
    }
    // Runs after the country is filled, so the code is drawn from the name just written; a country
    // without a city is enough.
    if (photo.codePays().isEmpty() && (!photo.city().isEmpty() || !photo.country().isEmpty()))
        photo.setCodePays(codeDuPays(photo.country(), resultat.countryCode));
}

// A second-level topic is never attached to a first-level topic of another branch.
bool secondaireAccepte(const QString& principale, const QString& secondaire)
{
    const auto& table = MediaTopics::parCode();
    const auto sujet = table.constFind(secondaire);
    // Without two known topics there is no branch to contradict, so category lines and an empty
    // secondary are accepted.
    if (sujet == table.cend() || !MediaTopics::existe(principale))
        return true;
    return MediaTopics::avecParent(principale, secondaire).first == principale && !sujet->parent.isEmpty();
}

bool memeLieu(const QString& a, const QString& b)
{
    // "Orléans" and "ORLEANS" count as the same place.
    return memeTexteSansCasse(sansDiacritiques(a), sansDiacritiques(b));
}

} // namespace

void AnalysisCoordinator::appliquerLeResultat(const AnalysisResult& resultat, Photo& photo, MetadataLanguage langue,
    bool ascii, const QString& interdits, bool geocoder, const std::shared_ptr<ModelContainer>& conteneur)
{
    const bool remplacer = remplacerDuLot();
    const auto nettoyer = [&](const QString& texte) { return restreindreTexte(texte, ascii, interdits); };
    const FicheDeLangue proposee = resultat.fiches.value(langue);

    // Changes are made on a copy and written back once, only if something differs.
    FicheDeLangue fiche = photo.fiche(langue);
    // Cleaned before the test: a caption left empty by the restrictions never erases the existing
    // one, even when replacing.
    const QString legende = nettoyer(proposee.legende);
    if (!legende.isEmpty() && (remplacer || fiche.legende.isEmpty()))
        fiche.legende = legende;
    const QString titre = nettoyer(proposee.titre);
    if (!titre.isEmpty() && (remplacer || fiche.titre.isEmpty()))
        fiche.titre = titre;
    if (fiche != photo.fiche(langue))
        photo.enregistrerFiche(fiche, langue);
    fusionnerMotsCles(photo, proposee.motsCles, langue, remplacer, plafondMotsCles(), ascii, interdits);

    // Both categories change together, so an old secondary does not stay under a new primary. An
    // empty primary in the result leaves the old pair alone.
    if (remplacer && !resultat.primaryCategory.isEmpty()) {
        photo.setPrimaryCategory(resultat.primaryCategory);
        photo.setSecondaryCategory(resultat.secondaryCategory);
    }
    if (photo.primaryCategory().isEmpty())
        photo.setPrimaryCategory(resultat.primaryCategory);
    // Checked against the photo's primary, not the result's: a photo that kept its own primary
    // must not receive a secondary from another branch.
    if (photo.secondaryCategory().isEmpty() && resultat.secondaryCategory != photo.primaryCategory()
        && secondaireAccepte(photo.primaryCategory(), resultat.secondaryCategory))
        photo.setSecondaryCategory(resultat.secondaryCategory);

    // An unreadable stored value counts as missing, and `aucune` may be overwritten even without
    // the replace flag.
    const bool nombreConnu = depuisRawValue<PeopleCount>(photo.peopleCountRaw()).has_value();
    if (remplacer || !nombreConnu || photo.peopleCount() == PeopleCount::aucune)
        photo.setPeopleCount(resultat.peopleCount);
    // The two flags are only ever raised here; a false in the result does not clear them, even
    // when replacing.
    if (resultat.visageIdentifiable)
        photo.setVisageIdentifiable(true);
    if (resultat.plaqueIdentifiable)
        photo.setPlaqueIdentifiable(true);

    if (AnalysisContext::lieuARevoirPour(photo, remplacer) && !resultat.suggestedLocation.isEmpty()) {
        const QString lieu = nettoyer(resultat.suggestedLocation);
        // A city that differs only by case or accents keeps its spelling and goes on to the gap
        // filling below. Another city replaces all four parts, so an old region cannot remain
        // beside it.
        if (!memeLieu(lieu, photo.city())) {
            photo.setCity(lieu);
            photo.setRegion(nettoyer(resultat.region));
            photo.setCountry(nettoyer(resultat.country));
            photo.setCodePays(codeDuPays(photo.country(), resultat.countryCode));
            return;
        }
    }
    // An existing place is only completed. Otherwise coordinates take precedence over the
    // suggested place, which is written here only for a photo without them.
    if (photo.hasLocation()) {
        completerLeLieu(photo, resultat, ascii, interdits);
    } else if (geocoder && photo.hasCoordinates()) {
        lieuTardif(photo, conteneur);
    } else if (!photo.hasCoordinates() && !resultat.suggestedLocation.isEmpty()) {
        // The city must be set first: `completerLeLieu` fills region and country only beside a
        // city.
        photo.setCity(nettoyer(resultat.suggestedLocation));
        completerLeLieu(photo, resultat, ascii, interdits);
    }
}

void AnalysisCoordinator::appliquerLeLieu(const GeocodingService::Outcome& issue, Photo& photo)
{
    switch (issue.cas) {
    case GeocodingService::Outcome::Cas::found:
        photo.setCity(issue.place.city);
        photo.setRegion(issue.place.region);
        photo.setCountry(issue.place.country);
        if (photo.codePays().isEmpty())
            photo.setCodePays(issue.place.countryCode);
        photo.setGeocodeAttempted(true);
        break;
    case GeocodingService::Outcome::Cas::noResult: photo.setGeocodeAttempted(true); break;
    // The attempt is not marked, unlike after an empty answer, and the photo stays unchanged.
    case GeocodingService::Outcome::Cas::temporaryFailure: break;
    }
}

void AnalysisCoordinator::lieuTardif(const Photo& photo, const std::shared_ptr<ModelContainer>& conteneur)
{
    const QUuid id = photo.identifier();
    QSet<QUuid> enCours = geocodagesEnCours();
    // A lookup already pending for this photo will bring the place; a second one would be
    // redundant.
    if (enCours.contains(id))
        return;
    enCours.insert(id);
    setGeocodagesEnCours(std::move(enCours));

    // Not awaited: the lookup ends on the main thread while the run goes on.
    const auto tache = [](std::weak_ptr<AnalysisCoordinator> faible, QFuture<GeocodingService::Outcome> futur, QUuid id,
                           std::weak_ptr<ModelContainer> conteneurFaible) -> QCoro::Task<void> {
        auto surveillance = qCoro(futur); // named: GCC 12 mishandles temporaries inside a co_await
        co_await surveillance.waitForFinished();
        // Held weakly during the wait, so a pending lookup does not keep the coordinator alive; if
        // it is gone, nothing is written.
        const auto soi = faible.lock();
        if (!soi)
            co_return;
        // Read again after the wait, as other lookups may have changed the set. The identifier is
        // removed before the exits below, so a failed lookup does not block a later one.
        QSet<QUuid> restants = soi->geocodagesEnCours();
        restants.remove(id);
        soi->setGeocodagesEnCours(std::move(restants));
        const auto conteneur = conteneurFaible.lock();
        if (!conteneur || futur.isCanceled() || futur.resultCount() < 1)
            co_return;
        // Found again by identifier, since the photo may have been deleted during the wait; a
        // place given meanwhile is kept.
        const auto photos = photosAvecIdentifiants({id}, conteneur->mainContext());
        if (!photos || photos->isEmpty() || photos->first()->hasLocation())
            co_return;
        const std::shared_ptr<Photo> trouvee = photos->first();
        const GeocodingService::Outcome issue = futur.result();
        Annulations::suivre({trouvee}, [&] { appliquerLeLieu(issue, *trouvee); });
        // Saved here because the run does not wait for this lookup and may have made its own save
        // already.
        Enregistrement::save(conteneur->mainContext());
    };
    // Both coordinates must be present; the caller checks `hasCoordinates()` first.
    const auto position = std::make_pair(*photo.latitude(), *photo.longitude());
    // Everything is passed as by-value parameters, which the coroutine keeps; captures would die
    // with the lambda when this method returns.
    tache(weak_from_this(), GeocodingService::shared().lookup(position.first, position.second), id, conteneur);
}
