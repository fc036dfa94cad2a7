// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/Bibliotheque.h"

#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Threads/FilPrincipal.h"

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
        changerPhotos(std::move(photos));
    } catch (const ErreurDeStockage& erreur) {
        // The list on screen stays as it was rather than showing an empty library.
        JournalSysteme::erreur(QStringLiteral("Pictavo — lecture de la bibliothèque impossible : ") + erreur.message);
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
    QList<std::shared_ptr<Photo>> copie = photos_;
    if (!supprimes.isEmpty()) {
        const QSet<PersistentIdentifier> enleves(supprimes.begin(), supprimes.end());
        copie.removeIf([&](const auto& photo) { return enleves.contains(photo->persistentModelID()); });
    }
    if (!inseres.isEmpty()) {
        QSet<PersistentIdentifier> presents;
        presents.reserve(copie.size());
        for (const auto& photo : std::as_const(copie))
            presents.insert(photo->persistentModelID());
        QList<PersistentIdentifier> nouvelles;
        for (const auto& id : inseres)
            if (!presents.contains(id) && id.type == &Photo::entite())
                nouvelles.push_back(id);
        if (!nouvelles.isEmpty()) {
            try {
                for (const auto& record : conteneur->mainContext().models(nouvelles))
                    copie.push_back(std::static_pointer_cast<Photo>(record));
            } catch (const ErreurDeStockage& erreur) {
                JournalSysteme::erreur(QStringLiteral("Pictavo — lecture de la bibliothèque impossible : ") + erreur.message);
            }
            trierLesPhotos(copie);
        }
    }
    changerPhotos(std::move(copie));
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

void Bibliotheque::changerPhotos(QList<std::shared_ptr<Photo>> nouvelles)
{
    if (nouvelles == photos_)
        return;
    observation.modifier(clePhotos, [&] { photos_ = std::move(nouvelles); });
}

void Bibliotheque::leverRevision()
{
    observation.modifier(cleRevision, [&] { ++revision_; });
}
