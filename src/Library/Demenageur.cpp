// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Demenageur.h"

#include "Library/Vignettes.h"
#include "Models/Photo.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/StoreError.h"
#include "platform/Threads/ActeurDeModele.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>

namespace {

constexpr int enregistrementToutesLes = 200;

} // namespace

void Demenageur::demenager()
{
    QList<std::shared_ptr<Photo>> photos;
    try {
        photos = contexte.fetch<Photo>();
    } catch (const ErreurDeStockage&) {
        return;
    }

    int depuisLeDernierEnregistrement = 0;
    for (const auto& photo : photos) {
        const std::optional<QByteArray> donnees = photo->thumbnailData();
        if (!donnees)
            continue;
        const QUuid identifiant = photo->identifier();
        if (!QFileInfo::exists(cheminDeLaVignette(identifiant)) && !ecrireLaVignette(*donnees, identifiant))
            continue;
        photo->setThumbnailData(std::nullopt);
        if (++depuisLeDernierEnregistrement == enregistrementToutesLes) {
            enregistrer();
            depuisLeDernierEnregistrement = 0;
        }
    }
    if (depuisLeDernierEnregistrement > 0)
        enregistrer();
}

void Demenageur::enregistrer()
{
    try {
        contexte.save();
    } catch (const ErreurDeStockage&) {
        // The cleared records stay pending; the next save takes them along.
    }
}

QCoro::Task<void> demenagerLesVignettes(std::shared_ptr<ModelContainer> conteneur)
{
    ActeurDeModele acteur(std::move(conteneur), QStringLiteral("pictavo.vignettes.demenagement"), QThread::LowPriority);
    try {
        co_await acteur.executer([](ModelContext& contexte) { Demenageur(contexte).demenager(); });
    } catch (const ErreurDeStockage&) {
        // No connection of its own on the store: like a failed fetch, nothing is moved.
    }
}
