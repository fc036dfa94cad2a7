// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/FichiersDeLaSelection.h"

#include "Views/MainWindow/Barre/FichiersDesPhotos.h"
#include "platform/Threads/PartDuTour.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/TachePrincipale.h"

#include <algorithm>
#include <utility>

namespace {

// The longest a slice holds the event loop, shared with the other slices of the same turn.
constexpr Horloge::Duree tranche(3);

} // namespace

FichiersDeLaSelection::FichiersDeLaSelection(FichiersDesPhotos& f, QObject* parent) : QObject(parent), fichiers(f) {}

FichiersDeLaSelection::~FichiersDeLaSelection() = default;

void FichiersDeLaSelection::lire(
    const QList<std::shared_ptr<Photo>>& photos, qsizetype debut, qsizetype fin, Lecture& resultat)
{
    for (qsizetype i = debut; i < fin; ++i) {
        const FichiersDesPhotos::Fichier& fichier = fichiers.de(photos[i]);
        if (fichier.manquant)
            continue;
        ++resultat.cibles;
        resultat.adresses.append(fichier.url);
    }
}

const FichiersDeLaSelection::Lecture* FichiersDeLaSelection::de(const QList<std::shared_ptr<Photo>>& photos)
{
    const qint64 generation = fichiers.generation();
    // Lists are compared by their shared data first: the same list is not walked again.
    if (generation == generationLue && photos == photosLues) {
        if (lecture)
            return &*lecture;
        if (tranches)
            return nullptr;
    }
    tranches.reset();
    // A large selection read in full is kept aside; back to it, its reading is at hand.
    std::optional<LectureGardee> retrouvee;
    if (grandePrecedente && grandePrecedente->generation != generation)
        grandePrecedente.reset();
    else if (grandePrecedente && grandePrecedente->photos == photos)
        retrouvee = std::exchange(grandePrecedente, std::nullopt);
    if (lecture && generationLue == generation && photosLues.size() > immediateAuPlus)
        grandePrecedente = LectureGardee{std::move(photosLues), generationLue, std::move(*lecture)};
    photosLues = photos;
    generationLue = generation;
    lecture.reset();
    if (retrouvee) {
        lecture = std::move(retrouvee->lecture);
        return &*lecture;
    }
    if (photos.size() <= immediateAuPlus) {
        Lecture resultat;
        resultat.adresses.reserve(photos.size());
        lire(photos, 0, photos.size(), resultat);
        lecture = std::move(resultat);
        return &*lecture;
    }
    tranches = std::make_unique<TachePrincipale<void>>(
        [this, photos, generation](std::stop_token jeton) -> QCoro::Task<void> {
            // Not in the turn that asked: that turn also paints the new selection.
            co_await dormir(Horloge::Duree(1), jeton);
            if (jeton.stop_requested())
                co_return;
            fichiers.prevoir(photos.size());
            Lecture resultat;
            resultat.adresses.reserve(photos.size());
            qsizetype suivante = 0;
            while (suivante < photos.size()) {
                // A file changed meanwhile: the selection is read again when asked.
                if (fichiers.generation() != generation) {
                    generationLue = -1;
                    Q_EMIT lus();
                    co_return;
                }
                const PartDuTour part(tranche);
                do {
                    const qsizetype fin = std::min(photos.size(), suivante + 64);
                    lire(photos, suivante, fin, resultat);
                    suivante = fin;
                } while (suivante < photos.size() && !part.epuisee());
                if (suivante < photos.size()) {
                    // A pause, not a mere turn of the loop: the loop goes idle, so that its timers run
                    // between two slices too (they wait while calls are queued).
                    co_await dormir(Horloge::Duree(1), jeton);
                    if (jeton.stop_requested())
                        co_return;
                }
            }
            lecture = std::move(resultat);
            Q_EMIT lus();
        });
    return nullptr;
}
