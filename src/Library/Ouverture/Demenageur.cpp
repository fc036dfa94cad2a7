// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/Demenageur.h"

#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>

namespace {

// Takes thumbnail bytes out of the photo records and leaves them in files, away from the main
// thread. The coroutine demenagerLesVignettes hands the work to a model actor and waits for it;
// there demenager fetches the photos, makes sure of each file before clearing its record, and
// saves in batches through enregistrer. Store exceptions are turned into Echec values on the way,
// so the outcome is read from the result.
constexpr int enregistrementToutesLes = 200;

} // namespace

Resultat<int> Demenageur::demenager()
{
    QList<std::shared_ptr<Photo>> photos;
    try {
        // Only the photos whose record still holds a thumbnail.
        photos = contexte.fetch<Photo>(
            DescripteurDeRecherche{PredicatDeRecherche::nonNul(QStringLiteral("thumbnailData")), {}, {}});
    } catch (const ErreurDeStockage& erreur) {
        return Echec{erreur.codeSQLite, erreur.message};
    }

    int videes = 0;
    int depuisLeDernierEnregistrement = 0;
    Resultat<void> dernier;
    for (const auto& photo : photos) {
        const std::optional<QByteArray> donnees = photo->thumbnailData();
        if (!donnees)
            continue;
        const QUuid identifiant = photo->identifier();
        // The file comes first and the clearing second: when the write fails, the record still has
        // its bytes and is not counted.
        if (!QFileInfo::exists(cheminDeLaVignette(identifiant)) && !ecrireLaVignette(*donnees, identifiant))
            continue;
        photo->setThumbnailData(std::nullopt);
        ++videes;
        // With 450 cleared photos, saves fall after 200 and 400, and the last 50 are saved after
        // the loop. With exactly 400 the counter is back at zero and no further save is made.
        if (++depuisLeDernierEnregistrement == enregistrementToutesLes) {
            dernier = enregistrer();
            depuisLeDernierEnregistrement = 0;
        }
    }
    if (depuisLeDernierEnregistrement > 0)
        dernier = enregistrer();
    if (!dernier)
        return dernier.echec();
    return videes;
}

Resultat<void> Demenageur::enregistrer()
{
    try {
        contexte.save();
    } catch (const ErreurDeStockage& erreur) {
        // The cleared records stay pending; the next save takes them along.
        return Echec{erreur.codeSQLite, erreur.message};
    }
    return {};
}

QCoro::Task<Resultat<int>> demenagerLesVignettes(std::shared_ptr<ModelContainer> conteneur)
{
    // The actor is a local of the coroutine, so it stays alive while co_await suspends.
    ActeurDeModele acteur(std::move(conteneur), QStringLiteral("pictavo.vignettes.demenagement"), QThread::LowPriority);
    Resultat<int> resultat = Echec{};
    try {
        const auto demenager = [](ModelContext& contexte) { return Demenageur(contexte).demenager(); };
        auto fin = acteur.executer(demenager);
        resultat = co_await fin;
    } catch (const ErreurDeStockage& erreur) {
        // No connection of its own on the store.
        resultat = Echec{erreur.codeSQLite, erreur.message};
    }
    if (!resultat)
        JournalSysteme::erreur(
            QStringLiteral("Pictavo — déplacement des vignettes interrompu : ") + resultat.echec().message);
    co_return resultat;
}
