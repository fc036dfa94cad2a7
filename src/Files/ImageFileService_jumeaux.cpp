// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/ImageFileService.h"

namespace ImageFileService {

namespace {

// Fills the gaps in one file's facts with those of its twin, leaving known values in place.
// completee works on a copy, so neither input changes. siVide handles texts and lists, where empty
// means missing; sizes, dates, coordinates and the payload have their own tests, since their parts
// only make sense together.
template <class T>
void siVide(T& champ, const T& duJumeau)
{
    if (champ.isEmpty())
        champ = duJumeau;
}

} // namespace

FileFacts FileFacts::completee(const FileFacts& jumeau) const
{
    FileFacts resultat = *this;
    // Both sides move as a pair: 4000 x 0 with a twin of 3000 x 2000 gives 3000 x 2000, not 4000 x
    // 2000.
    if (resultat.pixelWidth < 1 || resultat.pixelHeight < 1) {
        resultat.pixelWidth = jumeau.pixelWidth;
        resultat.pixelHeight = jumeau.pixelHeight;
    }
    // An uncertain date gives way to a certain one, never to another uncertain one.
    if (jumeau.dateTaken && (!resultat.dateTaken || (resultat.dateIsUncertain && !jumeau.dateIsUncertain))) {
        resultat.dateTaken = jumeau.dateTaken;
        resultat.dateIsUncertain = jumeau.dateIsUncertain;
    }
    // Mixing a latitude and a longitude from two files would name a place that neither recorded.
    if ((!resultat.latitude || !resultat.longitude) && jumeau.latitude && jumeau.longitude) {
        resultat.latitude = jumeau.latitude;
        resultat.longitude = jumeau.longitude;
    }
    if (resultat.iso == 0)
        resultat.iso = jumeau.iso;

    for (QString FileFacts::*texte : {&FileFacts::cameraMake, &FileFacts::cameraModel, &FileFacts::lensModel,
             &FileFacts::focalLength, &FileFacts::aperture, &FileFacts::shutterSpeed, &FileFacts::existingCaption,
             &FileFacts::existingCity, &FileFacts::existingRegion, &FileFacts::existingCountry,
             &FileFacts::existingLocation, &FileFacts::existingCredit, &FileFacts::existingCreator,
             &FileFacts::existingHeadline, &FileFacts::existingUsageTerms, &FileFacts::existingTitle,
             &FileFacts::existingNomOrigine, &FileFacts::existingSource, &FileFacts::existingRights})
        siVide(resultat.*texte, jumeau.*texte);
    siVide(resultat.existingKeywords, jumeau.existingKeywords);

    using Champs = XMPSidecar::Fields;
    for (QString Champs::*texte : {&Champs::fonctionAuteur, &Champs::urlDroits, &Champs::codePays, &Champs::genre,
             &Champs::instructions, &Champs::reference, &Champs::redacteur, &Champs::categorie,
             &Champs::sourceNumerique, &Champs::evenement, &Champs::autorisationModele, &Champs::autorisationPropriete,
             &Champs::contactEmail, &Champs::contactSite, &Champs::contactTelephone})
        siVide(resultat.existants15.*texte, jumeau.existants15.*texte);
    siVide(resultat.existants15.personnes, jumeau.existants15.personnes);
    siVide(resultat.existants15.categoriesSupp, jumeau.existants15.categoriesSupp);

    // The flag describes the payload, so it follows it.
    if (!resultat.payload) {
        resultat.payload = jumeau.payload;
        resultat.blocReecritAvant17 = jumeau.blocReecritAvant17;
    }
    // value() gives an empty list for an absent key, so absent and empty are treated alike; a
    // non-empty list is kept whole, not merged.
    for (auto entree = jumeau.existingTraductions.cbegin(); entree != jumeau.existingTraductions.cend(); ++entree) {
        if (resultat.existingTraductions.value(entree.key()).isEmpty())
            resultat.existingTraductions.insert(entree.key(), entree.value());
    }
    return resultat;
}

} // namespace ImageFileService
