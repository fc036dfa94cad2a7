// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EtatAvantLot.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Records/Photo.h"

const QList<EtatAvantLot::ProprieteTexte>& EtatAvantLot::clesTextes()
{
    static const QList<ProprieteTexte> cles{
        {&Photo::titre, &Photo::setTitre},
        {&Photo::titreFR, &Photo::setTitreFR},
        {&Photo::captionEN, &Photo::setCaptionEN},
        {&Photo::captionFR, &Photo::setCaptionFR},
        {&Photo::contextNote, &Photo::setContextNote},
        {&Photo::primaryCategory, &Photo::setPrimaryCategory},
        {&Photo::secondaryCategory, &Photo::setSecondaryCategory},
        {&Photo::genre, &Photo::setGenre},
        {&Photo::sourceNumerique, &Photo::setSourceNumerique},
        {&Photo::lieuPrecis, &Photo::setLieuPrecis},
        {&Photo::city, &Photo::setCity},
        {&Photo::region, &Photo::setRegion},
        {&Photo::country, &Photo::setCountry},
        {&Photo::codePays, &Photo::setCodePays},
        {&Photo::restrictions, &Photo::setRestrictions},
        {&Photo::pseudonym, &Photo::setPseudonym},
        {&Photo::credit, &Photo::setCredit},
        {&Photo::source, &Photo::setSource},
        {&Photo::copyright, &Photo::setCopyright},
    };
    return cles;
}

const QList<EtatAvantLot::ProprieteBooleenne>& EtatAvantLot::clesBooleens()
{
    static const QList<ProprieteBooleenne> cles{
        {&Photo::modelRelease, &Photo::setModelRelease},
        {&Photo::propertyRelease, &Photo::setPropertyRelease},
        {&Photo::editorialOnly, &Photo::setEditorialOnly},
        {&Photo::dateIsUncertain, &Photo::setDateIsUncertain},
    };
    return cles;
}

const QList<EtatAvantLot::ProprieteListe>& EtatAvantLot::clesListes()
{
    static const QList<ProprieteListe> cles{
        {&Photo::tagsEN, &Photo::setTagsEN},
        {&Photo::tagsFR, &Photo::setTagsFR},
        {&Photo::manualTags, &Photo::setManualTags},
    };
    return cles;
}

EtatAvantLot EtatAvantLot::capturer(const Photo& photo)
{
    EtatAvantLot etat;
    etat.textes.reserve(clesTextes().size());
    for (const ProprieteTexte& cle : clesTextes())
        etat.textes.append((photo.*cle.lire)());
    etat.booleens.reserve(clesBooleens().size());
    for (const ProprieteBooleenne& cle : clesBooleens())
        etat.booleens.append((photo.*cle.lire)());
    etat.listes.reserve(clesListes().size());
    for (const ProprieteListe& cle : clesListes())
        etat.listes.append((photo.*cle.lire)());
    etat.date = photo.dateTaken();
    etat.autresLangues = photo.autresLangues();
    return etat;
}

namespace {

template <class T>
void poser(Photo& photo, const QList<EtatAvantLot::Propriete<T>>& cles, const QList<T>& valeurs)
{
    for (qsizetype i = 0; i < cles.size() && i < valeurs.size(); ++i)
        (photo.*cles[i].poser)(valeurs[i]);
}

} // namespace

bool EtatAvantLot::restaurer(const QHash<QUuid, EtatAvantLot>& etats, ModelContext& contexte)
{
    QSet<QUuid> identifiants;
    identifiants.reserve(etats.size());
    for (auto it = etats.cbegin(); it != etats.cend(); ++it)
        identifiants.insert(it.key());
    const QList<std::shared_ptr<Photo>> photos = identifiants.isEmpty()
        ? QList<std::shared_ptr<Photo>>()
        : photosAvecIdentifiants(identifiants, contexte).valeurOu({});
    for (const std::shared_ptr<Photo>& photo : photos) {
        const auto etat = etats.constFind(photo->identifier());
        if (etat == etats.cend())
            continue;
        poser(*photo, clesTextes(), etat->textes);
        poser(*photo, clesBooleens(), etat->booleens);
        poser(*photo, clesListes(), etat->listes);
        photo->setDateTaken(etat->date);
        if (photo->autresLangues() != etat->autresLangues)
            photo->setAutresLangues(etat->autresLangues);
    }
    return Enregistrement::save(contexte);
}
