// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/MetadonneesDePhoto.h"

#include "Models/Vocabulaires/PeopleCount.h"
#include "Models/Vocabulaires/PhotoStatus.h"

#include <QVariant>

using Cle = Photo::Cle;

// Copies, restores and clears a photo's editable metadata by walking three tables of property
// keys, one per value kind, then handling five remaining properties by name. The constructor
// appends values in table order and restaurer() reads them back by the same position, so the
// tables are the sole link between a stored value and its property. A key added to a table is
// thereby copied, restored and cleared without touching the loops. A property outside the tables
// has to be added by hand to all three operations.
const std::array<Photo::Cle, 31>& MetadonneesDePhoto::champsTexte()
{
    // The size is part of the type: one key too many does not compile, but one too few leaves the
    // last entry at key value 0, which restaurer() and effacer() would then write as a text.
    static const std::array<Cle, 31> champs{Cle::titre, Cle::titreFR, Cle::captionEN, Cle::captionFR,
        Cle::descriptionEN, Cle::descriptionFR, Cle::primaryCategory, Cle::secondaryCategory, Cle::genre,
        Cle::sourceNumerique, Cle::lieuPrecis, Cle::city, Cle::region, Cle::country, Cle::codePays, Cle::restrictions,
        Cle::instructions, Cle::pseudonym, Cle::fonctionAuteur, Cle::credit, Cle::source, Cle::copyright,
        Cle::urlDroits, Cle::contactEmail, Cle::contactSite, Cle::contactTelephone, Cle::evenement,
        Cle::referenceTravail, Cle::redacteur, Cle::notes, Cle::contextNote};
    return champs;
}

const std::array<Photo::Cle, 6>& MetadonneesDePhoto::champsListe()
{
    // Keys here must name properties that convert to a QStringList, since the constructor reads
    // them with toStringList().
    static const std::array<Cle, 6> champs{
        Cle::tagsEN, Cle::tagsFR, Cle::manualTags, Cle::importedTags, Cle::superTags, Cle::personnes};
    return champs;
}

const std::array<Photo::Cle, 7>& MetadonneesDePhoto::champsBooleen()
{
    static const std::array<Cle, 7> champs{Cle::modelRelease, Cle::propertyRelease, Cle::editorialOnly, Cle::exclusive,
        Cle::visageIdentifiable, Cle::plaqueIdentifiable, Cle::geocodeAttempted};
    return champs;
}

MetadonneesDePhoto::MetadonneesDePhoto(const Photo& photo) : identifiant(photo.identifier())
{
    for (const Cle cle : champsTexte())
        valeursTexte.push_back(photo.valeur(int(cle)).toString());
    for (const Cle cle : champsListe())
        valeursListe.push_back(photo.valeur(int(cle)).toStringList());
    for (const Cle cle : champsBooleen())
        valeursBooleen.push_back(photo.valeur(int(cle)).toBool());
    personnes = photo.peopleCountRaw();
    autresLangues = photo.autresLangues();
    statut = photo.statusRaw();
    analyseeLe = photo.lastAnalyzedAt();
    erreur = photo.analysisError();
}

void MetadonneesDePhoto::restaurer(Photo& photo) const
{
    // Position is what pairs value and key: valeursTexte[4], for instance, goes back to
    // descriptionEN, the fifth key of champsTexte().
    for (qsizetype i = 0; i < qsizetype(champsTexte().size()) && i < valeursTexte.size(); ++i)
        photo.setValeur(int(champsTexte()[size_t(i)]), valeursTexte[i]);
    for (qsizetype i = 0; i < qsizetype(champsListe().size()) && i < valeursListe.size(); ++i)
        photo.setValeur(int(champsListe()[size_t(i)]), valeursListe[i]);
    for (qsizetype i = 0; i < qsizetype(champsBooleen().size()) && i < valeursBooleen.size(); ++i)
        photo.setValeur(int(champsBooleen()[size_t(i)]), valeursBooleen[i]);
    photo.setPeopleCountRaw(personnes);
    if (photo.autresLangues() != autresLangues)
        photo.setAutresLangues(autresLangues);
    photo.setStatusRaw(statut);
    photo.setLastAnalyzedAt(analyseeLe);
    photo.setAnalysisError(erreur);
}

void MetadonneesDePhoto::effacer(Photo& photo)
{
    for (const Cle cle : champsTexte())
        photo.setValeur(int(cle), QString());
    for (const Cle cle : champsListe())
        photo.setValeur(int(cle), QStringList());
    for (const Cle cle : champsBooleen())
        photo.setValeur(int(cle), false);
    // The people count and the status are stored as the raw text of an enum, so their cleared
    // state is a named value and not an empty string.
    photo.setPeopleCountRaw(rawValue(PeopleCount::aucune));
    if (!photo.autresLangues().isEmpty())
        photo.setAutresLangues(QByteArray());
    photo.setStatusRaw(rawValue(PhotoStatus::aTraiter));
    photo.setLastAnalyzedAt(std::nullopt);
    photo.setAnalysisError(std::nullopt);
}
