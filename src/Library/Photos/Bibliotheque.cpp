// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/Bibliotheque.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FilPrincipal.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>

Bibliotheque::Bibliotheque(std::shared_ptr<ModelContainer> container) : conteneur(std::move(container))
{
    recharger();
    abonnement = QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre,
        &conteneur->sauvegardes(), [this](const NotificationDeSauvegarde& n) { appliquerEnregistrement(n); });
}

Bibliotheque::~Bibliotheque()
{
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
        abimee_.reset();
    } catch (const ErreurDeStockage& erreur) {
        // The list on screen stays as it was rather than showing an empty library.
        JournalSysteme::erreur(QStringLiteral("Pictavo — lecture de la bibliothèque impossible : ") + erreur.message);
        if (erreur.genre == ErreurDeStockage::Genre::abimee)
            abimee_ = traduire(Enregistrement::texteDeLaBibliothequeAbimee());
    }
    leverRevision();
}

void Bibliotheque::appliquerEnregistrement(const NotificationDeSauvegarde& notification)
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    if (notification.toutInvalide)
        recharger();
    else
        integrer(notification.inseres, notification.supprimes);
    if (notification.contexte != 0 && !notification.duContextePrincipal)
        leverRevision();
}

void Bibliotheque::integrer(const QList<PersistentIdentifier>& inseres, const QList<PersistentIdentifier>& supprimes)
{
    if (inseres.isEmpty() && supprimes.isEmpty())
        return;
    ModelContext& principal = conteneur->mainContext();
    QList<PersistentIdentifier> nouvelles;
    bool dejaConnue = false;
    for (const auto& id : inseres)
        if (id.type == &Photo::entite()) {
            nouvelles.push_back(id);
            // Only a photo the main context holds already can be in the list.
            dejaConnue = dejaConnue || principal.estEnregistre(id);
        }
    ChangementDeListe changement;
    if (supprimes.isEmpty() && !dejaConnue) {
        // The common save of an import: new photos only, merged in without a pass over the list.
        if (!nouvelles.isEmpty())
            ajouterTriees(lirePhotos(nouvelles));
        return;
    }
    const QSet<PersistentIdentifier> enleves(supprimes.begin(), supprimes.end());
    QSet<PersistentIdentifier> absentes(nouvelles.begin(), nouvelles.end());
    QList<std::shared_ptr<Photo>> copie;
    copie.reserve(photos_.size());
    for (qsizetype i = 0; i < photos_.size(); ++i) {
        const PersistentIdentifier id = photos_[i]->persistentModelID();
        if (enleves.contains(id)) {
            changement.retirees.push_back(i);
            continue;
        }
        absentes.remove(id);
        copie.push_back(photos_[i]);
    }
    nouvelles.removeIf([&](const PersistentIdentifier& id) { return !absentes.contains(id); });
    if (!nouvelles.isEmpty())
        copie = fusionnerTriees(std::move(copie), lirePhotos(nouvelles), &changement.inserees);
    if (changement.retirees.isEmpty() && changement.inserees.isEmpty())
        return;
    changerPhotos(std::move(copie), changement);
}

QList<std::shared_ptr<Photo>> Bibliotheque::lirePhotos(const QList<PersistentIdentifier>& ids)
{
    QList<std::shared_ptr<Photo>> photos;
    try {
        for (const auto& record : conteneur->mainContext().models(ids))
            photos.push_back(std::static_pointer_cast<Photo>(record));
    } catch (const ErreurDeStockage& erreur) {
        JournalSysteme::erreur(QStringLiteral("Pictavo — lecture de la bibliothèque impossible : ") + erreur.message);
    }
    trierLesPhotos(photos);
    return photos;
}

void Bibliotheque::ajouterTriees(const QList<std::shared_ptr<Photo>>& ajoutees)
{
    if (ajoutees.isEmpty())
        return;
    ChangementDeListe changement;
    observation.modifier(
        clePhotos, [&] { photos_ = fusionnerTriees(std::move(photos_), ajoutees, &changement.inserees); });
    annoncer(std::move(changement));
}

QList<std::shared_ptr<Photo>> Bibliotheque::fusionnerTriees(
    QList<std::shared_ptr<Photo>> liste, const QList<std::shared_ptr<Photo>>& ajoutees, QList<qsizetype>* positions)
{
    // Where a stable sort of the whole would put each new photo, reading the import dates of the
    // list only as far as the last of them (new imports go first); then one move from the back.
    const qsizetype ancienne = liste.size();
    std::vector<qsizetype> places;
    places.reserve(size_t(ajoutees.size()));
    qsizetype i = 0;
    for (const auto& ajoutee : ajoutees) {
        const qint64 cle = ajoutee->importedAt().toMSecsSinceEpoch();
        while (i < ancienne && liste[i]->importedAt().toMSecsSinceEpoch() >= cle)
            ++i;
        places.push_back(i);
        // Each new photo lands after the old ones before its place and the new ones before it.
        if (positions)
            positions->push_back(i + qsizetype(places.size()) - 1);
    }
    if (liste.isDetached()) {
        // The list is this call's alone: moved within itself, from the back.
        liste.resize(ancienne + ajoutees.size());
        qsizetype k = liste.size() - 1;
        i = ancienne - 1;
        for (qsizetype j = ajoutees.size() - 1; j >= 0; --j) {
            for (; i >= places[size_t(j)]; --i)
                liste[k--] = std::move(liste[i]);
            liste[k--] = ajoutees[j];
        }
        return liste;
    }
    // Shared with the library's listeners (most often): one pass into a new list, where an edit in
    // place would first copy it whole.
    QList<std::shared_ptr<Photo>> fusionnee;
    fusionnee.reserve(ancienne + ajoutees.size());
    const QList<std::shared_ptr<Photo>>& lue = liste;
    i = 0;
    for (qsizetype j = 0; j < ajoutees.size(); ++j) {
        for (; i < places[size_t(j)]; ++i)
            fusionnee.append(lue[i]);
        fusionnee.append(ajoutees[j]);
    }
    for (; i < ancienne; ++i)
        fusionnee.append(lue[i]);
    return fusionnee;
}

void Bibliotheque::trierLesPhotos(QList<std::shared_ptr<Photo>>& photos)
{
    std::vector<std::pair<qint64, std::shared_ptr<Photo>>> cles;
    cles.reserve(size_t(photos.size()));
    for (auto& photo : photos)
        cles.emplace_back(photo->importedAt().toMSecsSinceEpoch(), std::move(photo));
    std::stable_sort(cles.begin(), cles.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (qsizetype i = 0; i < photos.size(); ++i)
        photos[i] = std::move(cles[size_t(i)].second);
}

void Bibliotheque::changerPhotos(QList<std::shared_ptr<Photo>> nouvelles, const ChangementDeListe& changement)
{
    if (nouvelles == photos_)
        return;
    observation.modifier(clePhotos, [&] { photos_ = std::move(nouvelles); });
    annoncer(changement);
}

void Bibliotheque::annoncer(ChangementDeListe changement)
{
    changement.photos = photos_;
    enAttente.push_back(std::move(changement));
    // A listener that changes the list again (a save from its slot) has that change told after
    // this one, so that every listener sees the same lists in the same order.
    if (enAnnonce)
        return;
    enAnnonce = true;
    const auto fin = qScopeGuard([&] { enAnnonce = false; });
    while (!enAttente.isEmpty()) {
        const ChangementDeListe suivant = enAttente.takeFirst();
        Q_EMIT listeChangee(suivant);
    }
}

void Bibliotheque::leverRevision()
{
    observation.modifier(cleRevision, [&] { ++revision_; });
}
