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

namespace {

// The values of the rows of `cles` whose bit (from `premier`) is in `champs`; none when no row's is.
template <class T>
QList<T> lireLes(const Photo& photo, const QList<EtatAvantLot::Propriete<T>>& cles, quint32 champs, int premier)
{
    QList<T> valeurs;
    if (((champs >> premier) & ((quint32(1) << cles.size()) - 1)) == 0)
        return valeurs;
    valeurs.resize(cles.size());
    for (qsizetype i = 0; i < cles.size(); ++i)
        if (champs & (quint32(1) << (premier + i)))
            valeurs[i] = (photo.*cles[i].lire)();
    return valeurs;
}

template <class T>
void poser(Photo& photo, const QList<EtatAvantLot::Propriete<T>>& cles, const QList<T>& valeurs, quint32 champs,
    int premier)
{
    for (qsizetype i = 0; i < cles.size() && i < valeurs.size(); ++i)
        if (champs & (quint32(1) << (premier + i)))
            (photo.*cles[i].poser)(valeurs[i]);
}

} // namespace

EtatAvantLot EtatAvantLot::capturer(const Photo& photo, quint32 champs)
{
    EtatAvantLot etat;
    etat.champs = champs;
    etat.textes = lireLes(photo, clesTextes(), champs, 0);
    etat.booleens = lireLes(photo, clesBooleens(), champs, premierBooleen);
    etat.listes = lireLes(photo, clesListes(), champs, premiereListe);
    if (champs & (quint32(1) << bitDeLaDate))
        etat.date = photo.dateTaken();
    if (champs & (quint32(1) << bitDesAutresLangues))
        etat.autresLangues = photo.autresLangues();
    return etat;
}

void EtatAvantLot::restaurerDans(Photo& photo, quint32 seulement) const
{
    const quint32 aPoser = champs & seulement;
    poser(photo, clesTextes(), textes, aPoser, 0);
    poser(photo, clesBooleens(), booleens, aPoser, premierBooleen);
    poser(photo, clesListes(), listes, aPoser, premiereListe);
    if (aPoser & (quint32(1) << bitDeLaDate))
        photo.setDateTaken(date);
    if ((aPoser & (quint32(1) << bitDesAutresLangues)) && photo.autresLangues() != autresLangues)
        photo.setAutresLangues(autresLangues);
}

namespace {

// Copies of one value share their data: equal without reading it.
template <class T>
bool egales(const T& a, const T& b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}
bool egales(bool a, bool b)
{
    return a == b;
}

} // namespace

quint32 EtatAvantLot::champsDifferents(const EtatAvantLot& autre) const
{
    // A value held on one side only counts as different.
    quint32 differents = champs & ~autre.champs;
    const auto comparer = [&](const auto& miennes, const auto& siennes, int premier) {
        for (qsizetype i = 0; i < miennes.size(); ++i)
            if (i >= siennes.size() || !egales(miennes[i], siennes[i]))
                differents |= quint32(1) << (premier + i);
    };
    comparer(textes, autre.textes, 0);
    comparer(booleens, autre.booleens, premierBooleen);
    comparer(listes, autre.listes, premiereListe);
    if (date != autre.date)
        differents |= quint32(1) << bitDeLaDate;
    if (!egales(autresLangues, autre.autresLangues))
        differents |= quint32(1) << bitDesAutresLangues;
    return differents & champs;
}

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
        if (etat != etats.cend())
            etat->restaurerDans(*photo);
    }
    return Enregistrement::save(contexte);
}
