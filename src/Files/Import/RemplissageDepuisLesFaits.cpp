// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/RemplissageDepuisLesFaits.h"

#include "Files/Import/PlacementDesLangues.h"
#include "Metadata/TitresDerives.h"
#include "Metadata/FormationDuTexte.h"
#include "Metadata/RestrictionDesCaracteres.h"
#include "Metadata/ValeursEcrites.h"
#include "Models/Records/Photo.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Models/Texte/CouperAuMot.h"
#include "Models/Texte/MotsCles.h"
#include "Models/Vocabulaires/DigitalSourceType.h"
#include "Models/Vocabulaires/PhotoOrientation.h"

using namespace Qt::StringLiterals;

namespace {

// The base address of the IPTC digital-source-type vocabulary.
constexpr auto vocabulaireDesSources = "http://cv.iptc.org/newscodes/digitalsourcetype/"_L1;

QString sansBlancs(const QString& texte)
{
    return texte.trimmed();
}

// Accepts the full address or the bare code and returns the bare code. One that DigitalSourceType
// does not know gives an empty string, so an unknown value is not stored on the photo.
QString sourceNumeriqueConnue(const QString& valeur)
{
    const QString code = valeur.startsWith(vocabulaireDesSources) ? valeur.mid(vocabulaireDesSources.size()) : valeur;
    return depuisRawValue<DigitalSourceType>(code) ? code : QString();
}

// A text that matches no topic is kept as it is, so the file's category is not lost.
QString categorieResolue(const QString& texte)
{
    return MediaTopics::resoudre(texte).value_or(texte);
}

} // namespace

// Separates the known phrases at the start of the usage terms, which become flags, from the free
// text, which becomes the restrictions. Blank terms change nothing, so restrictions already on the
// photo stay.
void appliquerLesTermesDUsage(const QString& termes, Photo& photo)
{
    QString reste = sansBlancs(termes);
    if (reste.isEmpty())
        return;
    struct Phrase {
        QLatin1StringView texte;
        void (Photo::*drapeau)(const bool&);
    };
    const Phrase phrases[] = {
        {"Editorial use only."_L1, &Photo::setEditorialOnly},
        {"Model released."_L1, &Photo::setModelRelease},
        {"Property released."_L1, &Photo::setPropertyRelease},
    };
    // Each phrase is looked for once, in table order, at the start of what remains. "Editorial use
    // only. Property released. No cropping" sets two flags and leaves "No cropping".
    for (const Phrase& phrase : phrases) {
        if (reste.startsWith(phrase.texte, Qt::CaseInsensitive)) {
            (photo.*phrase.drapeau)(true);
            reste = sansBlancs(reste.mid(phrase.texte.size()));
        }
    }
    // An empty rest is written too: terms made only of known phrases leave no restrictions.
    photo.setRestrictions(reste);
}

// Later steps win over earlier ones: the standard fields come first, then the payload, then the
// file's title, and the languages are placed last because that step compares the photo's fields
// with the file's texts. Technical facts are written even when empty, whereas author, credit and
// rights are written only when the file has them.
void remplirDepuisLesFaits(const ImageFileService::FileFacts& faits, const QString& nomDuFichier, Photo& photo)
{
    // 1. Technical facts.
    photo.setPixelWidth(faits.pixelWidth);
    photo.setPixelHeight(faits.pixelHeight);
    photo.setFileSize(faits.fileSize);
    photo.setOrientation(orientationDepuisPixels(faits.pixelWidth, faits.pixelHeight));
    photo.setDateTaken(faits.dateTaken);
    photo.setDateIsUncertain(faits.dateIsUncertain);
    photo.setCameraMake(faits.cameraMake);
    photo.setCameraModel(faits.cameraModel);
    photo.setLensModel(faits.lensModel);
    photo.setFocalLength(faits.focalLength);
    photo.setAperture(faits.aperture);
    photo.setShutterSpeed(faits.shutterSpeed);
    photo.setIso(faits.iso);
    photo.setLatitude(faits.latitude);
    photo.setLongitude(faits.longitude);

    // 2. The description the file carries, in the English fields until the languages are placed.
    photo.setCaptionEN(faits.existingCaption);
    photo.setTagsEN(faits.existingKeywords);
    // This second copy is needed because placing the languages may empty the English list; that
    // step also reads it back as the words found in the file.
    photo.setImportedTags(faits.existingKeywords);
    photo.setCity(faits.existingCity);
    photo.setRegion(faits.existingRegion);
    photo.setCountry(faits.existingCountry);
    photo.setLieuPrecis(faits.existingLocation);
    photo.setDescriptionEN(faits.existingHeadline);

    // 3. and 4. Author, credit and rights; the caller's defaults stay where the file says nothing.
    if (!faits.existingCreator.isEmpty())
        photo.setPseudonym(faits.existingCreator);
    else if (!faits.existingCredit.isEmpty())
        photo.setPseudonym(faits.existingCredit);
    // The credit can serve twice: with credit "B" and no creator, both the pseudonym and the
    // credit become "B"; with creator "A", the pseudonym is "A" and only the credit is "B".
    if (!faits.existingCredit.isEmpty())
        photo.setCredit(faits.existingCredit);
    if (!faits.existingSource.isEmpty())
        photo.setSource(faits.existingSource);
    if (!faits.existingRights.isEmpty())
        photo.setCopyright(faits.existingRights);

    // 5. and 6.
    appliquerLesTermesDUsage(faits.existingUsageTerms, photo);
    photo.setNomOrigine(faits.existingNomOrigine.isEmpty() ? nomDuFichier : faits.existingNomOrigine);

    // 7. to 10. The simple XMP fields.
    const XMPSidecar::Fields& simples = faits.existants15;
    photo.setFonctionAuteur(simples.fonctionAuteur);
    photo.setUrlDroits(simples.urlDroits);
    photo.setCodePays(simples.codePays);
    photo.setGenre(simples.genre);
    // Instructions that merely repeat the usage terms are dropped, since that text has already
    // been turned into flags and restrictions.
    photo.setInstructions(simples.instructions == faits.existingUsageTerms ? QString() : simples.instructions);
    photo.setReferenceTravail(simples.reference);
    photo.setRedacteur(simples.redacteur);
    photo.setEvenement(simples.evenement);
    photo.setPersonnes(simples.personnes);
    photo.setContactEmail(simples.contactEmail);
    photo.setContactSite(simples.contactSite);
    photo.setContactTelephone(simples.contactTelephone);
    photo.setSourceNumerique(sourceNumeriqueConnue(simples.sourceNumerique));
    if (!simples.categorie.isEmpty())
        photo.setPrimaryCategory(categorieResolue(simples.categorie));
    // Only the first supplementary category is kept, as the photo has a single secondary one. The
    // test is also what makes front() valid, which must not be called on an empty list.
    if (!simples.categoriesSupp.isEmpty())
        photo.setSecondaryCategory(categorieResolue(simples.categoriesSupp.front()));
    // The releases are only ever switched on here. A status that is absent or not granted does not
    // cancel a release already read from the usage terms.
    if (statutPlusAccorde(simples.autorisationModele))
        photo.setModelRelease(true);
    if (statutPlusAccorde(simples.autorisationPropriete))
        photo.setPropertyRelease(true);

    // 11. The application's own record wins over the standard fields.
    if (faits.payload)
        faits.payload->appliquer(photo);

    // 12. The file's own title, unless it is only a caption cut to a title.
    if (!faits.existingTitle.isEmpty()) {
        // As this comes after the payload, a real title in the file replaces the payload's, while
        // one cut from a caption in any of the file's languages leaves it in place.
        QStringList legendes{faits.existingCaption};
        for (const FicheDeLangue& fiche : faits.fichesDesTraductions())
            legendes.push_back(fiche.legende);
        if (!titreDerive(faits.existingTitle, faits.payload, legendes))
            photo.setTitre(faits.existingTitle);
    }

    // 13.
    rangerLesLanguesImportees(faits, photo);
}
