// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/RetraitDeLaBibliotheque.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/PassageEntreFils.h"

#include <QSet>
#include <QThreadPool>
#include <QUuid>

namespace {

void supprimerPlusTard(const QList<QUuid>& identifiants)
{
    lancerSurLaReserve(*QThreadPool::globalInstance(), [identifiants] { supprimerLesVignettes(identifiants); });
}

// Removals whose save failed: their records are still pending deletion in the main context, and
// the next successful save of that context takes them away. Only then do their thumbnail files go,
// except for a photo that is back in the library by then (its removal undone). Main thread only.
struct RetraitEnAttente {
    std::weak_ptr<ModelContainer> conteneur;
    quint64 contexte;
    QSet<QUuid> identifiants;
};

QList<RetraitEnAttente>& retraitsEnAttente()
{
    static QList<RetraitEnAttente> liste;
    return liste;
}

void apresUneSauvegarde(const NotificationDeSauvegarde& notification)
{
    auto& liste = retraitsEnAttente();
    for (qsizetype i = 0; i < liste.size();) {
        const auto conteneur = liste[i].conteneur.lock();
        if (!conteneur) {
            liste.removeAt(i);
            continue;
        }
        if (notification.conteneur != conteneur->identite() || notification.contexte != liste[i].contexte) {
            ++i;
            continue;
        }
        QSet<QUuid> partis = liste[i].identifiants;
        try {
            for (const auto& photo : conteneur->mainContext().fetch<Photo>(liste[i].identifiants))
                partis.remove(photo->identifier());
        } catch (const ErreurDeStockage&) {
            ++i; // not known for sure: kept for the next save
            continue;
        }
        supprimerPlusTard(QList<QUuid>(partis.cbegin(), partis.cend()));
        liste.removeAt(i);
    }
}

void attendreLaProchaineSauvegarde(ModelContext& contexte, const QList<QUuid>& identifiants)
{
    // One listener per container, which goes with it.
    static QSet<quint64> ecoutes;
    ModelContainer& conteneur = contexte.container();
    if (!ecoutes.contains(conteneur.identite().ouverture)) {
        ecoutes.insert(conteneur.identite().ouverture);
        QObject::connect(&conteneur.sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre,
            &conteneur.sauvegardes(), &apresUneSauvegarde);
    }
    retraitsEnAttente().push_back(
        {conteneur.weak_from_this(), contexte.numero(), QSet<QUuid>(identifiants.cbegin(), identifiants.cend())});
}

} // namespace

int retirerDeLaBibliotheque(const QList<std::shared_ptr<Photo>>& photos, ModelContext& contexte)
{
    if (photos.isEmpty())
        return 0;
    // The identifiers first, while every record is still alive.
    QList<QUuid> identifiants;
    identifiants.reserve(photos.size());
    for (const auto& photo : photos)
        identifiants.push_back(photo->identifier());
    for (qsizetype i = 0; i < photos.size(); ++i) {
        CacheDeVignettes::partage().retirer(CacheDeVignettes::cle(identifiants[i]));
        contexte.remove(photos[i]);
    }
    if (Enregistrement::save(contexte))
        supprimerPlusTard(identifiants);
    else if (contexte.estPrincipal())
        attendreLaProchaineSauvegarde(contexte, identifiants);
    return int(photos.size());
}
