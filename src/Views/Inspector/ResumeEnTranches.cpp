// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ResumeEnTranches.h"

#include "Models/Records/Photo.h"
#include "Views/Inspector/LectureDuResume.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"
#include "platform/Threads/PartDuTour.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Reads the values that the photos from `debut` on keep out of memory until asked, for a run of
// them in one go rather than one statement per photo at its first read; returns the end of the run.
qsizetype chargerLesDiffereesDes(const QList<std::shared_ptr<Photo>>& photos, qsizetype debut)
{
    const qsizetype fin = std::min(photos.size(), debut + ResumeEnTranches::lectureGroupee);
    ModelContext* contexte = photos.at(debut)->modelContext();
    if (contexte == nullptr)
        return fin;
    QList<ModelRecord*> records;
    records.reserve(fin - debut);
    for (qsizetype i = debut; i < fin; ++i)
        records.push_back(photos.at(i).get());
    contexte->chargerLesDiffereesDe(records);
    return fin;
}

// The stored row of `photo` when the row holds all of it: a photo of `conteneur`'s context, saved,
// with no change pending (nor being saved).
std::optional<qint64> ligneStockee(const Photo& photo, const ModelContainer& conteneur)
{
    const ModelContext* contexte = photo.modelContext();
    if (contexte == nullptr || &contexte->container() != &conteneur || contexte->sauvegardeEnCours()
        || photo.estSupprime() || photo.aDesChangements())
        return std::nullopt;
    const PersistentIdentifier id = photo.persistentModelID();
    if (id.estTemporaire() || !id.estValide())
        return std::nullopt;
    return id.ligne;
}

} // namespace

ResumeEnTranches::ResumeEnTranches(
    QList<std::shared_ptr<Photo>> photos, std::function<void(ResumeDuLot)> fini, ActeurDeModele* lecteur)
{
    tache = std::make_unique<TachePrincipale<void>>([photos = std::move(photos), fini = std::move(fini), lecteur,
                                                        ailleurs = ailleurs](
                                                        std::stop_token jeton) -> QCoro::Task<void> {
        // Never at once: the caller holds the object before `fini` can come.
        co_await ceder();
        if (jeton.stop_requested())
            co_return;
        if (photos.isEmpty()) {
            fini(ResumeDuLot());
            co_return;
        }
        if (lecteur != nullptr) {
            // The rows, a slice at a time; none when a photo is not all in its row. With them the
            // photos' addresses, values the other thread never follows: it makes the set of the
            // missing ones, which the turn that takes the summary then does not build.
            QList<qint64> lignes;
            lignes.reserve(photos.size());
            QList<const Photo*> adresses;
            adresses.reserve(photos.size());
            bool stockees = true;
            while (stockees && lignes.size() < photos.size()) {
                const PartDuTour part{Horloge::Duree(tranche)};
                do {
                    const std::optional<qint64> ligne = ligneStockee(*photos.at(lignes.size()), *lecteur->container());
                    if (!ligne) {
                        stockees = false;
                        break;
                    }
                    lignes.append(*ligne);
                    adresses.append(photos.at(lignes.size() - 1).get());
                } while (lignes.size() < photos.size() && (lignes.size() % 256 != 0 || !part.epuisee()));
                if (stockees && lignes.size() < photos.size()) {
                    co_await dormir(Horloge::Duree(1), jeton);
                    if (jeton.stop_requested())
                        co_return;
                }
            }
            if (stockees) {
                std::optional<LectureDuResume> lue;
                try {
                    auto travail = lecteur->executer(
                        [lignes = std::move(lignes), adresses = std::move(adresses)](
                            ModelContext& contexte, std::stop_token arret) {
                            LectureDuResume lecture = LectureDuResume::lire(contexte, lignes, arret);
                            QSet<const Photo*>& introuvables = lecture.resume.introuvables;
                            introuvables.reserve(lecture.introuvables.size());
                            for (const qsizetype position : std::as_const(lecture.introuvables))
                                if (position >= 0 && position < adresses.size())
                                    introuvables.insert(adresses.at(position));
                            return lecture;
                        },
                        jeton);
                    lue = co_await travail;
                } catch (const ErreurDeStockage& erreur) {
                    // Made here instead.
                    qWarning("Pictavo — résumé du lot lu ici : %s", qPrintable(erreur.message));
                }
                if (jeton.stop_requested())
                    co_return;
                if (lue && lue->complete) {
                    *ailleurs = true;
                    fini(std::move(lue->resume));
                    co_return;
                }
            }
        }

        ResumeDuLot resume;
        qsizetype suivante = 0;
        // The photos from here on have not read what they keep out of memory yet.
        qsizetype aCharger = 0;
        while (suivante < photos.size()) {
            const PartDuTour part{Horloge::Duree(tranche)};
            // Outside any tracking: the change feed stands for the photos, as for a summary made at once.
            lireSansSuivre([&] {
                do {
                    if (suivante == aCharger)
                        aCharger = chargerLesDiffereesDes(photos, suivante);
                    const Photo& photo = *photos.at(suivante);
                    if (suivante == 0) {
                        resume = ResumeDuLot::commencer(photo);
                        // Room for every identifier at once, not grown again and again.
                        resume.ids.reserve(photos.size());
                    } else
                        resume.ajouter(photo);
                    ++suivante;
                    // Photos read for the first time cost more (their lists decoded, a run of them
                    // read from the store together): the clock is asked every few photos.
                } while (suivante < photos.size() && (suivante % 4 != 0 || !part.epuisee()));
            });
            if (suivante < photos.size()) {
                // A pause, not a mere turn of the loop: the loop goes idle, so that its timers run
                // between two slices too (they wait while calls are queued).
                co_await dormir(Horloge::Duree(1), jeton);
                if (jeton.stop_requested())
                    co_return;
            }
        }
        lireSansSuivre([&] { resume.terminer(*photos.front()); });
        // Last: `fini` may let go of this object.
        fini(std::move(resume));
    });
}

ResumeEnTranches::~ResumeEnTranches() = default;
