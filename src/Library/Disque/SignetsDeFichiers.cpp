// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Disque/SignetsDeFichiers.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Records/Photo.h"
#include "platform/Bookmarks/SignetDeFichier.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/FileSerie.h"

#include <QHash>
#include <QSet>

namespace {

using Lot = QList<std::pair<QUuid, QByteArray>>;

// Requests are served in the order they were queued. Never destroyed: the queue outlives every
// caller, up to the end of the process.
FileSerie& fileDesSignets()
{
    static FileSerie* const file = new FileSerie(QStringLiteral("com.pictavo.signets"), QThread::LowPriority);
    return *file;
}

// On the main thread: writes one batch into the records of the main context and saves it.
void appliquer(const Lot& lot, const std::weak_ptr<ModelContainer>& faible)
{
    const auto conteneur = faible.lock();
    if (lot.isEmpty() || !conteneur)
        return;
    QHash<QUuid, QByteArray> parIdentifiant;
    for (const auto& [identifiant, signet] : lot)
        parIdentifiant.insert(identifiant, signet); // a later bookmark of the same photo wins
    ModelContext& contexte = conteneur->mainContext();
    try {
        const QList<QUuid> cles = parIdentifiant.keys();
        const auto photos = contexte.fetch<Photo>(QSet<QUuid>(cles.cbegin(), cles.cend()));
        for (const auto& photo : photos)
            photo->setBookmark(parIdentifiant.value(photo->identifier()));
    } catch (const ErreurDeStockage&) {
        // No photo is updated; the save still runs, as after any batch.
    }
    Enregistrement::save(contexte);
}

void servir(const QList<std::pair<QUuid, QString>>& fichiers, const std::weak_ptr<ModelContainer>& conteneur)
{
    Lot lot;
    const auto envoyer = [&] {
        FilPrincipal::plusTard([lot, conteneur] { appliquer(lot, conteneur); });
        lot.clear();
    };
    for (const auto& [identifiant, chemin] : fichiers) {
        const auto signet = SignetDeFichier::creer(chemin);
        if (!signet)
            continue;
        lot.push_back({identifiant, signet->donnees()});
        if (lot.size() == tailleDesLotsDeSignets)
            envoyer();
    }
    if (!lot.isEmpty())
        envoyer();
}

} // namespace

void enregistrerLesSignets(
    const QList<std::pair<QUuid, QString>>& fichiers, const std::shared_ptr<ModelContainer>& conteneur)
{
    if (fichiers.isEmpty())
        return;
    std::weak_ptr<ModelContainer> faible = conteneur;
    fileDesSignets().ajouter([fichiers, faible] { servir(fichiers, faible); });
}

void actualiserLesSignets(const QList<std::shared_ptr<Photo>>& photos, const std::shared_ptr<ModelContainer>& conteneur)
{
    QList<std::pair<QUuid, QString>> fichiers;
    fichiers.reserve(photos.size());
    for (const auto& photo : photos)
        fichiers.push_back({photo->identifier(), photo->filePath()});
    enregistrerLesSignets(fichiers, conteneur);
}

void attendreLesSignets()
{
    fileDesSignets().attendre();
}
