// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Bibliotheque.h"

#include "platform/Journal/JournalSysteme.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/StoreError.h"
#include "platform/Threads/FilPrincipal.h"

#include <QSet>

#include <algorithm>

// Keeps the library's photos in memory, latest import first, and follows the saves announced by
// the container. A notification leads either to a full reload or to integrer(), which merges
// insertions and removals into the current list. Both hand their result to changerPhotos(), which
// replaces the list and emits what changed. A separate revision number goes up on reloads and on
// saves from other contexts, even when the list itself stays the same.
Bibliotheque::Bibliotheque(std::shared_ptr<ModelContainer> container) : conteneur(std::move(container))
{
    recharger();
    abonnement = QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre,
        &conteneur->sauvegardes(), [this](const NotificationDeSauvegarde& n) { appliquerEnregistrement(n); });
}

Bibliotheque::~Bibliotheque()
{
    // The connection's context object belongs to the container, not to this object, so it would
    // not end by itself and the lambda would run with a dangling this.
    QObject::disconnect(abonnement);
}

QList<std::shared_ptr<Photo>> Bibliotheque::photos() const
{
    observation.acces(clePhotos);
    return photos_;
}

int Bibliotheque::revision() const
{
    observation.acces(cleRevision);
    return revision_;
}

void Bibliotheque::recharger()
{
    try {
        auto photos = conteneur->mainContext().fetch<Photo>(TriDeRecherche{QStringLiteral("importedAt"), false});
        ChangementDeListe changement;
        changement.remplacee = true;
        changerPhotos(std::move(photos), changement);
    } catch (const ErreurDeStockage& erreur) {
        // The list on screen stays as it was rather than showing an empty library.
        JournalSysteme::erreur(QStringLiteral("Pictavo — lecture de la bibliothèque impossible : ") + erreur.message);
    }
    // Raised even when the read failed or gave the same list.
    leverRevision();
}

void Bibliotheque::appliquerEnregistrement(const NotificationDeSauvegarde& notification)
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    if (notification.toutInvalide)
        recharger();
    else
        integrer(notification.inseres, notification.supprimes);
    // integrer() sees insertions and removals but not edits, so a save from another context raises
    // the revision whether or not the list changed.
    if (notification.contexte != 0 && !notification.duContextePrincipal)
        leverRevision();
}

namespace {

qint64 cleDeTri(const Photo& photo)
{
    return photo.importedAt().toMSecsSinceEpoch();
}

} // namespace

void Bibliotheque::integrer(const QList<PersistentIdentifier>& inseres, const QList<PersistentIdentifier>& supprimes)
{
    if (inseres.isEmpty() && supprimes.isEmpty())
        return;
    ChangementDeListe changement;
    QList<std::shared_ptr<Photo>> gardees;
    if (supprimes.isEmpty()) {
        // Shares its data with photos_ until the merge below moves elements out. The non-const
        // access detaches gardees first, so photos_ stays whole for the comparison in
        // changerPhotos().
        gardees = photos_;
    } else {
        const QSet<PersistentIdentifier> enleves(supprimes.begin(), supprimes.end());
        gardees.reserve(photos_.size());
        for (qsizetype i = 0; i < photos_.size(); ++i) {
            // Removed positions refer to the old list, whereas the inserted positions recorded
            // below refer to the new one.
            if (enleves.contains(photos_[i]->persistentModelID()))
                changement.retirees.push_back(i);
            else
                gardees.push_back(photos_[i]);
        }
    }

    QList<std::shared_ptr<Photo>> nouvelles;
    if (!inseres.isEmpty()) {
        QSet<PersistentIdentifier> presents;
        presents.reserve(gardees.size());
        for (const auto& photo : std::as_const(gardees))
            presents.insert(photo->persistentModelID());
        QList<PersistentIdentifier> aLire;
        // Skips photos already listed and records of other types; the cast to Photo below depends
        // on the type check.
        for (const auto& id : inseres)
            if (!presents.contains(id) && id.type == &Photo::entite())
                aLire.push_back(id);
        if (!aLire.isEmpty()) {
            try {
                for (const auto& record : conteneur->mainContext().models(aLire))
                    nouvelles.push_back(std::static_pointer_cast<Photo>(record));
            } catch (const ErreurDeStockage& erreur) {
                // A failed read leaves nouvelles empty, and the removals still go through.
                JournalSysteme::erreur(QStringLiteral("Pictavo — lecture de la bibliothèque impossible : ") + erreur.message);
            }
            // The merge below moves forward through both lists once, so the new photos must be in
            // the same descending order as the kept ones.
            trierLesPhotos(nouvelles);
        }
    }
    if (changement.retirees.isEmpty() && nouvelles.isEmpty())
        return;

    // The new photos go in at their place; the kept ones keep their order (after the photos of
    // the same date already there, as a stable sort of the whole list would put them).
    QList<std::shared_ptr<Photo>> liste;
    liste.reserve(gardees.size() + nouvelles.size());
    qsizetype g = 0;
    // With kept photos dated 30 and 10 and a new one dated 20, the 30 is appended, the new photo
    // is recorded at index 1, and the 10 follows. On equal dates, >= puts the kept photo first.
    for (auto& nouvelle : nouvelles) {
        const qint64 cle = cleDeTri(*nouvelle);
        while (g < gardees.size() && cleDeTri(*gardees[g]) >= cle)
            liste.push_back(std::move(gardees[g++]));
        changement.inserees.push_back(liste.size());
        liste.push_back(std::move(nouvelle));
    }
    while (g < gardees.size())
        liste.push_back(std::move(gardees[g++]));
    changerPhotos(std::move(liste), changement);
}

void Bibliotheque::trierLesPhotos(QList<std::shared_ptr<Photo>>& photos)
{
    std::vector<std::pair<qint64, std::shared_ptr<Photo>>> cles;
    cles.reserve(size_t(photos.size()));
    // Reads each date once, before sorting, instead of at every comparison. std::move is just a
    // cast here, so the pointer is still valid when the key is computed, whichever argument is
    // evaluated first.
    for (auto& photo : photos)
        cles.emplace_back(cleDeTri(*photo), std::move(photo));
    std::stable_sort(cles.begin(), cles.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (qsizetype i = 0; i < photos.size(); ++i)
        photos[i] = std::move(cles[size_t(i)].second);
}

void Bibliotheque::changerPhotos(QList<std::shared_ptr<Photo>> nouvelles, const ChangementDeListe& changement)
{
    // Compares pointers, not contents: the same records in the same order cause no change and no
    // signal.
    if (nouvelles == photos_)
        return;
    observation.modifier(clePhotos, [&] { photos_ = std::move(nouvelles); });
    // Emitted after the replacement, so a slot calling photos() gets the list that the inserted
    // positions refer to.
    Q_EMIT listeChangee(changement);
}

void Bibliotheque::leverRevision()
{
    observation.modifier(cleRevision, [&] { ++revision_; });
}
