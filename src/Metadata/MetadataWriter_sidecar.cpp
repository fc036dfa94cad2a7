// SPDX-License-Identifier: GPL-3.0-or-later
// RAW files: their metadata go into the .xmp sidecar beside them; the RAW file is only read.
#include "Metadata/MetadataWriterInterne.h"

#include "Files/ImageFileService.h"
#include "Metadata/ChoixParLangue.h"
#include "Metadata/EditorialPayload.h"
#include "Metadata/FormationDuTexte.h"
#include "Metadata/RestrictionDesCaracteres.h"
#include "Metadata/ValeursEcrites.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "platform/Image/SourceDImage.h"

using namespace Qt::StringLiterals;

namespace MetadataWriter {

namespace {

namespace Nom = XMPSidecar::Nom;

// Gathers one photo's values into a single XMPSidecar::Fields and writes them to the sidecar that
// belongs to the image path. The chosen texts are prepared first, then the capture date, the
// original name and the application's own record. The sidecar's previous record is read before the
// write, because the titles, language entries and other values to withdraw are worked out from it.
// A SidecarError raised by the write comes back as a failed WriteResult.
bool coche(const JeuDeChamps& jeu, ChampXMP champ)
{
    return jeu.noms.contains(rawValue(champ));
}

// The record stored in the sidecar, read anew.
std::optional<EditorialPayload> recordDuSidecar(const std::optional<XMPSidecar::Contents>& contenu)
{
    if (!contenu || !contenu->payload)
        return std::nullopt;
    return EditorialPayload::reprendreLangues(EditorialPayload::depuisJSON(*contenu->payload), contenu->langues)
        .payload;
}

} // namespace

WriteResult writeSidecar(Photo& photo, const QString& chemin, const ReglesDeTexte& regles, const JeuDeChamps& jeu)
{
    const QString sidecar = ImageFileService::cheminDuSidecar(chemin);
    const FichesParLangue fiches = photo.fiches();
    // champsSimples gets the set itself, so it is called without a test here; the assignments
    // below add to its result.
    XMPSidecar::Fields champs = champsSimples(photo, jeu, regles);

    if (coche(jeu, ChampXMP::legende))
        champs.caption = descriptionChoisie(fiches, jeu, regles);
    if (coche(jeu, ChampXMP::titre)) {
        champs.title = texteDuTitre(fiches, jeu, regles);
        champs.headline = champs.title;
        champs.titreChoisi = titreChoisi(fiches, jeu, regles);
    }
    const ListesParLangue listes = alternativesParLangue(fiches, jeu, regles);
    // An empty map is not inserted, so a key in entrees means that the property has at least one
    // alternative.
    if (!listes.descriptions.isEmpty())
        champs.entrees.insert(Nom::description, listes.descriptions);
    if (!listes.titres.isEmpty())
        champs.entrees.insert(Nom::titre, listes.titres);
    champs.titresChoisis = listes.titresExplicites;
    if (coche(jeu, ChampXMP::motsCles))
        champs.keywords = motsClesChoisis(fiches, jeu, regles);
    const std::array<std::tuple<ChampXMP, QString XMPSidecar::Fields::*, QString>, 7> textes{{
        {ChampXMP::lieuPrecis, &XMPSidecar::Fields::location, photo.lieuPrecis()},
        {ChampXMP::ville, &XMPSidecar::Fields::city, photo.city()},
        {ChampXMP::region, &XMPSidecar::Fields::region, photo.region()},
        {ChampXMP::pays, &XMPSidecar::Fields::country, photo.country()},
        {ChampXMP::credit, &XMPSidecar::Fields::credit, photo.credit()},
        {ChampXMP::auteur, &XMPSidecar::Fields::creator, photo.pseudonym()},
        {ChampXMP::droits, &XMPSidecar::Fields::rights, photo.copyright()},
    }};
    // The seven values are read in any case, but only ticked ones are prepared and stored; an
    // unticked field keeps what champsSimples left in it.
    for (const auto& [champ, membre, valeur] : textes) {
        if (coche(jeu, champ))
            champs.*membre = preparerTexte(valeur, regles);
    }
    if (coche(jeu, ChampXMP::conditions))
        champs.usageTerms = preparerTexte(conditionsDUtilisation(photo), regles);
    champs.editorialOnly = photo.editorialOnly();

    // Date: only over a date of the sidecar or the camera that is not the same moment.
    const std::optional<QDateTime> date = photo.dateTaken();
    // An uncertain date is never written. If the image cannot be opened, exifDates gets a null
    // pointer, and an absent sidecar gives no existing date.
    if (coche(jeu, ChampXMP::dateDeVue) && date && !photo.dateIsUncertain()) {
        const auto raw = SourceDImage::ouvrir(chemin);
        const auto existant = XMPSidecar::lire(sidecar);
        const auto dateExistante = existant ? ImageFileService::parseXMPDate(existant->dateCreated) : std::nullopt;
        if (dateAEcrire(*date, dateExistante, ImageFileService::exifDates(raw ? &raw->proprietes() : nullptr)))
            champs.dateCreated = date;
    }

    // This changes the caller's photo: a missing original name becomes the current file name,
    // before the record is built from the photo, and it stays set even if the write fails.
    if (photo.nomOrigine().isEmpty())
        photo.setNomOrigine(photo.fileName());
    champs.nomOrigine = photo.nomOrigine();

    const EditorialPayload payload = EditorialPayload::depuisPhoto(photo);
    champs.payload = payload.json();
    champs.langues = payload.languesJSON().value_or(QString());

    // Read before ecrire, while the old contents are still there to compare with; without an
    // earlier record, precedent is nullopt and the calls below receive it as such.
    const auto existant = XMPSidecar::lire(sidecar);
    const std::optional<EditorialPayload> precedent = recordDuSidecar(existant);
    champs.titresANous = textesDejaEcrits(precedent, regles, jeu.separateur);
    const AlternativesParPropriete existantes = existant ? existant->traductions : AlternativesParPropriete();
    champs.entreesRetirees = alternativesPerimees(existantes, precedent, fiches, jeu, regles);
    champs.retirerSiEgal = valeursARetirer(precedent, photo, jeu, regles, {modeleAccorde}, {proprieteAccordee});

    try {
        XMPSidecar::ecrire(champs, sidecar);
    } catch (const XMPSidecar::SidecarError& erreur) {
        return WriteResult::echec(erreur.description());
    }
    return WriteResult::versSidecar(sidecar);
}

} // namespace MetadataWriter
