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
    const auto& table = captures();
    ecritures_.reserve(table.size());
    for (const Capture& capture : table)
        ecritures_.push_back(capture.capturer(photo));
}

void CopieDePhoto::appliquer(Photo& photo) const
{
    for (const Ecriture& ecriture : ecritures_)
        ecriture(photo);
}

std::shared_ptr<Photo> CopieDePhoto::recreer() const
{
    auto photo = std::make_shared<Photo>(QString(), QString(), QString());
    appliquer(*photo);
    return photo;
}

QList<std::shared_ptr<Photo>> CopieDePhoto::remettre(const QList<CopieDePhoto>& copies, ModelContext& contexte)
{
    QSet<QUuid> identifiants;
    for (const CopieDePhoto& copie : copies)
        identifiants.insert(copie.identifiant());
    // Unreadable is not absent: recreating them now could make copies of photos still there.
    const auto trouvees = photosAvecIdentifiants(identifiants, contexte);
    if (!trouvees) {
        Enregistrement::signalerEchec(trouvees.echec().message);
        return {};
    }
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
    Enregistrement::save(contexte);
    return remises;
}
