// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/EditorialPayload.h"

#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/LicenseType.h"
#include "Models/Vocabulaires/PeopleCount.h"

#include <array>

namespace {

// A field of the record and the photo property it mirrors.
template <class Champ, class Valeur>
struct Lien {
    // Champ and Valeur are separate because an optional field mirrors a plain photo property: the
    // record holds std::optional<QString> where the photo gives and takes a QString, empty when
    // there is nothing.
    Champ EditorialPayload::*champ;
    // The getter returns by value and the setter takes a const reference, even for bool. A photo
    // property whose accessors have other signatures does not compile in these tables.
    Valeur (Photo::*lire)() const;
    void (Photo::*ecrire)(const Valeur&);
};
using LienTexte = Lien<QString, QString>;
using LienTexteOptionnel = Lien<std::optional<QString>, QString>;
using LienListe = Lien<QStringList, QStringList>;
using LienBooleen = Lien<bool, bool>;

// The required texts, in the order a record is applied: captions and descriptions first, the
// others after the keyword lists.
constexpr std::array<LienTexte, 4> legendes{{
    {&EditorialPayload::captionEN, &Photo::captionEN, &Photo::setCaptionEN},
    {&EditorialPayload::captionFR, &Photo::captionFR, &Photo::setCaptionFR},
    {&EditorialPayload::descriptionEN, &Photo::descriptionEN, &Photo::setDescriptionEN},
    {&EditorialPayload::descriptionFR, &Photo::descriptionFR, &Photo::setDescriptionFR},
}};
// With the 4 captions and descriptions, 13 of the 15 required texts. The other two, peopleCount
// and licenseType, go through raw-value accessors and are checked before being applied, so they
// stay out of the tables.
constexpr std::array<LienTexte, 9> autresTextes{{
    {&EditorialPayload::city, &Photo::city, &Photo::setCity},
    {&EditorialPayload::region, &Photo::region, &Photo::setRegion},
    {&EditorialPayload::country, &Photo::country, &Photo::setCountry},
    {&EditorialPayload::contextNote, &Photo::contextNote, &Photo::setContextNote},
    {&EditorialPayload::primaryCategory, &Photo::primaryCategory, &Photo::setPrimaryCategory},
    {&EditorialPayload::secondaryCategory, &Photo::secondaryCategory, &Photo::setSecondaryCategory},
    {&EditorialPayload::pseudonym, &Photo::pseudonym, &Photo::setPseudonym},
    {&EditorialPayload::notes, &Photo::notes, &Photo::setNotes},
    {&EditorialPayload::restrictions, &Photo::restrictions, &Photo::setRestrictions},
}};
// The rows are applied in this order, between the captions and the precise place.
constexpr std::array<LienListe, 4> listes{{
    {&EditorialPayload::tagsEN, &Photo::tagsEN, &Photo::setTagsEN},
    {&EditorialPayload::tagsFR, &Photo::tagsFR, &Photo::setTagsFR},
    {&EditorialPayload::manualTags, &Photo::manualTags, &Photo::setManualTags},
    {&EditorialPayload::superTags, &Photo::superTags, &Photo::setSuperTags},
}};
// On its own because appliquer() sets it before the city, region and country, while the other
// optional texts come after them.
constexpr LienTexteOptionnel lienLieuPrecis{&EditorialPayload::lieuPrecis, &Photo::lieuPrecis, &Photo::setLieuPrecis};
constexpr std::array<LienTexteOptionnel, 18> textesOptionnels{{
    {&EditorialPayload::titre, &Photo::titre, &Photo::setTitre},
    {&EditorialPayload::titreFR, &Photo::titreFR, &Photo::setTitreFR},
    {&EditorialPayload::nomOrigine, &Photo::nomOrigine, &Photo::setNomOrigine},
    {&EditorialPayload::fonctionAuteur, &Photo::fonctionAuteur, &Photo::setFonctionAuteur},
    {&EditorialPayload::credit, &Photo::credit, &Photo::setCredit},
    {&EditorialPayload::source, &Photo::source, &Photo::setSource},
    {&EditorialPayload::copyright, &Photo::copyright, &Photo::setCopyright},
    {&EditorialPayload::urlDroits, &Photo::urlDroits, &Photo::setUrlDroits},
    {&EditorialPayload::contactEmail, &Photo::contactEmail, &Photo::setContactEmail},
    {&EditorialPayload::contactSite, &Photo::contactSite, &Photo::setContactSite},
    {&EditorialPayload::contactTelephone, &Photo::contactTelephone, &Photo::setContactTelephone},
    {&EditorialPayload::codePays, &Photo::codePays, &Photo::setCodePays},
    {&EditorialPayload::evenement, &Photo::evenement, &Photo::setEvenement},
    {&EditorialPayload::genre, &Photo::genre, &Photo::setGenre},
    {&EditorialPayload::instructions, &Photo::instructions, &Photo::setInstructions},
    {&EditorialPayload::referenceTravail, &Photo::referenceTravail, &Photo::setReferenceTravail},
    {&EditorialPayload::redacteur, &Photo::redacteur, &Photo::setRedacteur},
    {&EditorialPayload::sourceNumerique, &Photo::sourceNumerique, &Photo::setSourceNumerique},
}};
// Kept apart from the texts because a Boolean has no empty state: appliquer() writes these four
// without condition.
constexpr std::array<LienBooleen, 4> booleens{{
    {&EditorialPayload::modelRelease, &Photo::modelRelease, &Photo::setModelRelease},
    {&EditorialPayload::propertyRelease, &Photo::propertyRelease, &Photo::setPropertyRelease},
    {&EditorialPayload::exclusive, &Photo::exclusive, &Photo::setExclusive},
    {&EditorialPayload::editorialOnly, &Photo::editorialOnly, &Photo::setEditorialOnly},
}};

// A value that holds something (one character or one element at least; spaces count), or none.
template <class T>
std::optional<T> siRempli(const T& valeur)
{
    if (valeur.isEmpty())
        return std::nullopt;
    return valeur;
}

// Writes the record's value into the photo when it holds something.
template <class Valeur>
void ecrireSiRempli(Photo& photo, void (Photo::*ecrire)(const Valeur&), const Valeur& valeur)
{
    // An empty value cannot clear the photo's: a record with city "" leaves a photo's "Lyon" in
    // place. The setter and the value must give the same Valeur, which is why callers unwrap
    // optional fields with value_or() first.
    if (!valeur.isEmpty())
        (photo.*ecrire)(valeur);
}

} // namespace

EditorialPayload EditorialPayload::depuisPhoto(const Photo& photo)
{
    EditorialPayload payload;
    // A record built from a photo gets the current version, whatever version an earlier record
    // applied to that photo carried.
    payload.version = 2;
    for (const auto& lien : legendes)
        payload.*lien.champ = (photo.*lien.lire)();
    for (const auto& lien : autresTextes)
        payload.*lien.champ = (photo.*lien.lire)();
    for (const auto& lien : listes)
        payload.*lien.champ = (photo.*lien.lire)();
    for (const auto& lien : booleens)
        payload.*lien.champ = (photo.*lien.lire)();
    // Copied without checking that it is a known value, so the record keeps what the photo held;
    // the check takes place in appliquer().
    payload.peopleCount = photo.peopleCountRaw();
    payload.licenseType = photo.licenseTypeRaw();
    payload.*lienLieuPrecis.champ = siRempli((photo.*lienLieuPrecis.lire)());
    for (const auto& lien : textesOptionnels)
        payload.*lien.champ = siRempli((photo.*lien.lire)());
    payload.personnes = siRempli(photo.personnes());
    const QMap<MetadataLanguage, FicheDeLangue> fiches = FicheDeLangue::decoderAutresLangues(photo.autresLangues());
    // A photo without such sheets leaves the field absent rather than present and empty. In the
    // JSON text the member is then missing, and reprendreLangues() may complete it from
    // pv:Langues.
    if (!fiches.isEmpty())
        payload.autresLangues = blocsDepuisFiches(fiches);
    return payload;
}

void EditorialPayload::appliquer(Photo& photo) const
{
    // The steps below follow a fixed order: captions and descriptions, keyword lists, precise
    // place, other texts, optional texts, people, sheets, raw values, releases. Keep it when
    // adding a field, as the photo's setters run in that order.
    for (const auto& lien : legendes)
        ecrireSiRempli(photo, lien.ecrire, this->*lien.champ);
    for (const auto& lien : listes)
        ecrireSiRempli(photo, lien.ecrire, this->*lien.champ);
    // Absent and empty have the same effect here: both become an empty text, which
    // ecrireSiRempli() skips.
    ecrireSiRempli(photo, lienLieuPrecis.ecrire, (this->*lienLieuPrecis.champ).value_or(QString()));
    for (const auto& lien : autresTextes)
        ecrireSiRempli(photo, lien.ecrire, this->*lien.champ);
    for (const auto& lien : textesOptionnels)
        ecrireSiRempli(photo, lien.ecrire, (this->*lien.champ).value_or(QString()));
    ecrireSiRempli(photo, &Photo::setPersonnes, personnes.value_or(QStringList()));

    if (autresLangues) {
        for (auto it = autresLangues->cbegin(); it != autresLangues->cend(); ++it) {
            const auto langue = metadataLanguageDuCode(it.key());
            // A code that gives no language is skipped without failing the rest. English and
            // French are skipped too, since their titles, captions and keywords were already
            // applied from their own fields.
            if (!langue || *langue == MetadataLanguage::anglais || *langue == MetadataLanguage::francais)
                continue;
            // The merge starts from the photo's own sheet so that values the record lacks survive.
            // With title "A" and caption "B" in the photo, and only caption "C" in the record, the
            // result is "A" and "C". Keywords are replaced as a whole list, not joined.
            const FicheDeLangue actuelle = photo.fiche(*langue);
            FicheDeLangue fusionnee = actuelle;
            if (it->titre && !it->titre->isEmpty())
                fusionnee.titre = *it->titre;
            if (it->legende && !it->legende->isEmpty())
                fusionnee.legende = *it->legende;
            if (it->motsCles && !it->motsCles->isEmpty())
                fusionnee.motsCles = *it->motsCles;
            // The sheet is stored only if the merge changed something, so applying the same record
            // twice does not store it again.
            if (fusionnee != actuelle)
                photo.enregistrerFiche(fusionnee, *langue);
        }
    }

    // The conversion serves only as a test: the text itself is what the photo receives. An unknown
    // or empty value leaves the photo's own unchanged.
    if (depuisRawValue<PeopleCount>(peopleCount))
        photo.setPeopleCountRaw(peopleCount);
    if (depuisRawValue<LicenseType>(licenseType))
        photo.setLicenseTypeRaw(licenseType);
    // A false in the record also replaces a true in the photo, unlike an empty text.
    for (const auto& lien : booleens)
        (photo.*lien.ecrire)(this->*lien.champ);
}

EditorialPayload::Blocs EditorialPayload::blocsDepuisFiches(const QMap<MetadataLanguage, FicheDeLangue>& fiches)
{
    Blocs blocs;
    // Every entry gives a sheet, even one whose three values are empty; it then has all of them
    // absent. Filtering is left to the caller.
    for (auto it = fiches.cbegin(); it != fiches.cend(); ++it)
        blocs.insert(code(it.key()), {siRempli(it->titre), siRempli(it->legende), siRempli(it->motsCles)});
    return blocs;
}
