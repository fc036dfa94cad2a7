// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/ProprietesLues.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

void MemoListes::suivreLaListe(const ChangementDeListe& changement)
{
    // A list under construction was chosen from the former list.
    if (construction_) {
        abandonnerLaConstruction();
        Q_EMIT visiblesPerimees();
    }
    oublierLesRangs();
    etiquettesDeLaListe_.clear();
    listeDesEtiquettes = -1;
    const std::shared_ptr<ValeursPreparees> preparees = changement.remplacee ? valeursPreparees(changement) : nullptr;
    suivreLesPositions(changement, preparees.get());
    // Aspects not made on the reader's thread are read a slice at a time.
    preparerLesAspects();
    oublierLesTextesParPosition();
    if (changement.remplacee) {
        textesCherches.clear();
        clesDesNoms.clear();
    }
    suivreLesStatistiques(changement, preparees.get());
    if (!suivreLesVisibles(changement))
        perimerLesVisibles();
    suivreLesTags(changement, preparees.get());
}

void MemoListes::suivreLesRecords(const ChangementsDesRecords& changements)
{
    ProprietesChangees changees;
    for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it)
        if (it.key().type == &Photo::entite())
            changees |= it.value();
    if (changees.none())
        return;
    if (changees.test(size_t(Photo::Cle::etiquettes))) {
        etiquettesDeLaListe_.clear();
        listeDesEtiquettes = -1;
    }
    // A search within the previous one's photos misses those that the change made match.
    ++changementsDesPhotos;
    // A new pixel size: the aspects are read again for the next list, and a list under way, which
    // carries the former ones, is built again.
    const ProprietesChangees dimensions = proprietes({Photo::Cle::pixelWidth, Photo::Cle::pixelHeight});
    if ((changees & dimensions).any()) {
        oublierLesAspects();
        if (construction_)
            construction_->lus |= dimensions;
        preparerLesAspects();
    }
    // The kept search texts and counts are brought up to date before anyone is told.
    const ProprietesChangees lusParLaRecherche
        = porteeDesTextes ? proprietesDeLaRecherche(*porteeDesTextes) : ProprietesChangees();
    const bool pourLesStats = stats_.juste() && (changees & proprietesDesStatistiques()).any();
    if (pourLesStats || (changees & lusParLaRecherche).any() || (changees & proprietesDuTri(TriGrille::nom)).any())
        suivreLesPhotos(changements, lusParLaRecherche, pourLesStats);
    if ((changees & lusParLesVisibles).any())
        perimerLesVisibles();
    perimerLaConstruction(changees);
    if (tags_.juste() && (changees & proprietesDesTags()).any())
        suivreLesTagsDesPhotos(changements);
}

void MemoListes::suivreLesPhotos(
    const ChangementsDesRecords& changements, const ProprietesChangees& lusParLaRecherche, bool pourLesStats)
{
    // The records changed, as the main context holds them.
    ModelContext& contexte = biblio.container().mainContext();
    QList<std::pair<std::shared_ptr<ModelRecord>, ProprietesChangees>> records;
    for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it)
        if (it.key().type == &Photo::entite())
            if (auto record = contexte.model(it.key()))
                records.append({std::move(record), it.value()});
    const ProprietesChangees nom = proprietesDuTri(TriGrille::nom);
    for (const auto& [record, proprietes] : std::as_const(records)) {
        if ((proprietes & lusParLaRecherche).any()) {
            textesCherches.remove(static_cast<const Photo*>(record.get()));
            oublierLesTextesParPosition();
        }
        if ((proprietes & nom).any()) {
            clesDesNoms.remove(static_cast<const Photo*>(record.get()));
            oublierLesRangs();
        }
    }
    if (pourLesStats) {
        stats_.ajuster([&](LibraryStats& stats) {
            for (const auto& [record, proprietes] : std::as_const(records)) {
                if ((proprietes & proprietesDesStatistiques()).none())
                    continue;
                const auto photo = std::static_pointer_cast<Photo>(record);
                const auto part = parts.find(photo.get());
                if (part == parts.end())
                    continue;
                part->appliquer(stats, -1);
                *part = PartDesStatistiques::de(photo);
                part->appliquer(stats, 1);
            }
        });
        Q_EMIT statistiquesPerimees();
    }
}
