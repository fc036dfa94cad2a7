// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/CopieDePhoto.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ModelContext.h"

#include <QSet>

const QList<CopieDePhoto::Capture>& CopieDePhoto::captures()
{
    static const QList<Capture> table = [] {
        QList<Capture> t;
        const auto& proprietes = Photo::entite().proprietes;
        t.reserve(proprietes.size());
        for (int i = 0; i < proprietes.size(); ++i)
            t.push_back(Capture{proprietes[i].nom, [i](const Photo& photo) -> Ecriture {
                                    return [i, valeur = photo.valeur(i)](Photo& cible) { cible.setValeur(i, valeur); };
                                }});
        return t;
    }();
    return table;
}

CopieDePhoto::CopieDePhoto(const Photo& photo) : identifiant_(photo.identifier())
{
    const qsizetype nombre = Photo::entite().proprietes.size();
    valeurs_.reserve(nombre);
    for (int i = 0; i < nombre; ++i)
        valeurs_.push_back(photo.valeur(i));
}

QList<CopieDePhoto::Ecriture> CopieDePhoto::ecritures() const
{
    QList<Ecriture> ecritures;
    ecritures.reserve(valeurs_.size());
    for (int i = 0; i < valeurs_.size(); ++i)
        ecritures.push_back([i, valeur = valeurs_[i]](Photo& cible) { cible.setValeur(i, valeur); });
    return ecritures;
}

void CopieDePhoto::appliquer(Photo& photo) const
{
    for (int i = 0; i < valeurs_.size(); ++i)
        photo.setValeur(i, valeurs_[i]);
}

std::shared_ptr<Photo> CopieDePhoto::recreer() const
{
    // The values laid down as a read of a row lays them, every one at hand: a new photo written
    // through its setters cost each value a default, a conversion and two observation events.
    const DescriptionDeType& type = Photo::entite();
    ValeursCompactes valeurs(type);
    for (int i = 0; i < valeurs_.size(); ++i)
        valeurs.preparer(type, i, QVariant(valeurs_[i]));
    auto photo = std::make_shared<Photo>(type, std::move(valeurs));
    photo->tenirLesDiffereesPourLues();
    return photo;
}

QList<std::shared_ptr<Photo>> CopieDePhoto::remettre(const QList<CopieDePhoto>& copies, ModelContext& contexte)
{
    auto remises = inserer(copies, contexte);
    if (!remises) {
        Enregistrement::signalerEchec(remises.echec().message);
        return {};
    }
    Enregistrement::save(contexte);
    return *std::move(remises);
}

Resultat<QList<std::shared_ptr<Photo>>> CopieDePhoto::inserer(const QList<CopieDePhoto>& copies, ModelContext& contexte)
{
    QSet<QUuid> identifiants;
    for (const CopieDePhoto& copie : copies)
        identifiants.insert(copie.identifiant());
    // Unreadable is not absent: recreating them now could make copies of photos still there.
    const auto trouvees = photosAvecIdentifiants(identifiants, contexte);
    if (!trouvees)
        return trouvees.echec();
    QSet<QUuid> presents;
    for (const auto& photo : *trouvees)
        presents.insert(photo->identifier());

    QList<std::shared_ptr<Photo>> remises;
    for (const CopieDePhoto& copie : copies) {
        if (presents.contains(copie.identifiant()))
            continue;
        auto photo = copie.recreer();
        contexte.insert(photo);
        presents.insert(copie.identifiant());
        remises.push_back(std::move(photo));
    }
    return remises;
}
