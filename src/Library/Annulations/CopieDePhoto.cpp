// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/CopieDePhoto.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/ValeursCompactes.h"

#include <QSet>

// Takes the stored values of photos in compact form, and later writes them onto a photo or
// rebuilds whole records from them. Values travel by property index, so the captures, the copies
// and the setters all depend on the order of Photo::entite(). Two ways lead back: valeurs()
// decodes the values for the setters, in ecritures() and appliquer(), while recreer() lays the
// compact values into a new record. remettre() relies on inserer() to skip photos already in the
// context, then adds the failure report and the save.
const QList<CopieDePhoto::Capture>& CopieDePhoto::captures()
{
    static const QList<Capture> table = [] {
        QList<Capture> t;
        const auto& proprietes = Photo::entite().proprietes;
        t.reserve(proprietes.size());
        for (int i = 0; i < proprietes.size(); ++i)
            t.push_back(Capture{proprietes[i].nom, [i](const Photo& photo) -> Ecriture {
                                    // The outer closure holds just the index and reads the photo
                                    // when called. The write it returns owns the value read, so
                                    // later changes to that photo do not alter it.
                                    return [i, valeur = photo.valeur(i)](Photo& cible) { cible.setValeur(i, valeur); };
                                }});
        return t;
    }();
    return table;
}

CopieDePhoto::CopieDePhoto(const Photo& photo) : CopieDePhoto(photo, RetenueDArene(AreneDeValeurs::nouvelle())) {}

CopieDePhoto::CopieDePhoto(const Photo& photo, const RetenueDArene& arene)
    : identifiant_(photo.identifier()),
      valeurs_(std::allocate_shared<const ValeursCompactes>(
          AllocateurDArene<ValeursCompactes>(*arene.get()), photo.copierLesValeurs(arene)))
{
}

QList<CopieDePhoto> CopieDePhoto::copier(const QList<std::shared_ptr<Photo>>& photos)
{
    QList<CopieDePhoto> copies;
    if (photos.isEmpty())
        return copies;
    copies.reserve(photos.size());
    // Created after the empty check, so that an empty batch allocates no arena.
    const RetenueDArene arene(AreneDeValeurs::nouvelle());
    for (const auto& photo : photos)
        copies.push_back(CopieDePhoto(*photo, arene));
    return copies;
}

QList<QVariant> CopieDePhoto::valeurs() const
{
    // Read from values of their own: a text list read keeps its decoded form in the values read.
    const DescriptionDeType& type = Photo::entite();
    const ValeursCompactes lues = valeurs_->copier(type, RetenueDArene(AreneDeValeurs::nouvelle()));
    QList<QVariant> resultat;
    resultat.reserve(type.proprietes.size());
    for (int i = 0; i < type.proprietes.size(); ++i)
        resultat.push_back(lues.lire(type, i));
    return resultat;
}

QList<CopieDePhoto::Ecriture> CopieDePhoto::ecritures() const
{
    const QList<QVariant> lues = valeurs();
    QList<Ecriture> ecritures;
    ecritures.reserve(lues.size());
    // Each write captures its index and value by copy, so the list can outlive this object.
    for (int i = 0; i < lues.size(); ++i)
        ecritures.push_back([i, valeur = lues[i]](Photo& cible) { cible.setValeur(i, valeur); });
    return ecritures;
}

// Writes the identifier along with the rest, so the target photo takes on the identity of the
// copied one.
void CopieDePhoto::appliquer(Photo& photo) const
{
    const QList<QVariant> lues = valeurs();
    for (int i = 0; i < lues.size(); ++i)
        photo.setValeur(i, lues[i]);
}

std::shared_ptr<Photo> CopieDePhoto::recreer() const
{
    return recreer(RetenueDArene(AreneDeValeurs::nouvelle()));
}

std::shared_ptr<Photo> CopieDePhoto::recreer(const RetenueDArene& arene) const
{
    // The values laid down as a read of a row lays them, every one at hand and none decoded: a new
    // photo written through its setters cost each value a default, a conversion and two
    // observation events.
    const DescriptionDeType& type = Photo::entite();
    // The cast holds because the record is made from Photo's own description.
    auto photo = std::static_pointer_cast<Photo>(type.fabriquer(type, valeurs_->copier(type, arene)));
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

// A failed lookup returns before the first insertion, so the caller never gets a partly restored
// batch from it.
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
    const RetenueDArene arene(AreneDeValeurs::nouvelle());
    for (const CopieDePhoto& copie : copies) {
        if (presents.contains(copie.identifiant()))
            continue;
        auto photo = copie.recreer(arene);
        contexte.insert(photo);
        // Marks the identifier as taken, so a second copy of the same photo in the list is
        // skipped: with copies A, B, A and B already present, one A is inserted.
        presents.insert(copie.identifiant());
        remises.push_back(std::move(photo));
    }
    return remises;
}
