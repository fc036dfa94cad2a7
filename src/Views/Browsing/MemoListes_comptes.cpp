// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QSet>

#include <algorithm>

void MemoListes::setTutoriel(bool montre)
{
    if (tutoriel_ == montre)
        return;
    tutoriel_ = montre;
    signalDuTutoriel.avancer();
    Q_EMIT statistiquesPerimees();
    Q_EMIT tagsPerimes();
}

bool MemoListes::demoALaPlace() const
{
    (void)signalDuTutoriel.tours();
    return tutoriel_ && photosDeDemo_ && biblio.photos().isEmpty();
}

const LibraryStats& MemoListes::statistiques()
{
    // Counts followed through every change since they were computed stand for a new revision
    // too: a background save is taken in by the photos it inserted, removed and changed.
    stats_.reconduire(biblio.revision());
    // Read even while the demo stands in: its reader hears of the library's first photo.
    const LibraryStats& bibliotheque = stats_.valeur(biblio.revision(), [&] { return calculerLesStatistiques(); });
    if (!demoALaPlace())
        return bibliotheque;
    statsDeLaDemo = {};
    for (const auto& photo : photosDeDemo_())
        PartDesStatistiques::de(photo).appliquer(statsDeLaDemo, 1);
    return statsDeLaDemo;
}

namespace {

// Counts `photo`'s share into `stats`, kept by its address to be taken out again.
void ajouterLaPart(
    QHash<const Photo*, PartDesStatistiques>& parts, LibraryStats& stats, const std::shared_ptr<Photo>& photo)
{
    const PartDesStatistiques part = PartDesStatistiques::de(photo);
    part.appliquer(stats, 1);
    parts.insert(photo.get(), part);
}

// Takes the share kept for `photo` out of `stats`, when there is one.
void retirerLaPart(QHash<const Photo*, PartDesStatistiques>& parts, LibraryStats& stats, const Photo* photo)
{
    if (const auto part = parts.constFind(photo); part != parts.cend()) {
        part->appliquer(stats, -1);
        parts.erase(part);
    }
}

} // namespace

LibraryStats MemoListes::calculerLesStatistiques()
{
    const QList<std::shared_ptr<Photo>> photos = biblio.photos();
    parts.clear();
    parts.reserve(EntretienDeLaListe::avecMarge(photos.size()));
    LibraryStats stats;
    for (const auto& photo : photos)
        ajouterLaPart(parts, stats, photo);
    return stats;
}

void MemoListes::perimerLesStatistiques()
{
    parts.clear();
    if (!stats_.juste())
        return;
    stats_.invalider();
    Q_EMIT statistiquesPerimees();
}

const QHash<QString, qint64>& MemoListes::comptesDesTags()
{
    tags_.reconduire(biblio.revision());
    const QHash<QString, qint64>& bibliotheque = tags_.valeur(biblio.revision(), [&] { return calculerLesTags(); });
    if (!demoALaPlace())
        return bibliotheque;
    tagsDeLaDemo.clear();
    for (const auto& photo : photosDeDemo_())
        for (const QString& etiquette : photo->etiquettes())
            ++tagsDeLaDemo[etiquette];
    return tagsDeLaDemo;
}

namespace {

void compterLesTags(QHash<QString, qint64>& comptes, const QStringList& etiquettes, qint64 sens)
{
    for (const QString& etiquette : etiquettes) {
        auto compte = comptes.find(etiquette);
        if (compte == comptes.end())
            compte = comptes.insert(etiquette, 0);
        *compte += sens;
        if (*compte <= 0)
            comptes.erase(compte);
    }
}

} // namespace

QHash<QString, qint64> MemoListes::calculerLesTags()
{
    const QList<std::shared_ptr<Photo>> photos = biblio.photos();
    tagsDesPhotos.clear();
    tagsDesPhotos.reserve(EntretienDeLaListe::avecMarge(photos.size()));
    QHash<QString, qint64> comptes;
    for (const auto& photo : photos) {
        const QStringList etiquettes = photo->etiquettes();
        for (const QString& etiquette : etiquettes)
            ++comptes[etiquette];
        tagsDesPhotos.insert(photo.get(), etiquettes);
    }
    return comptes;
}

void MemoListes::perimerLesTags()
{
    tagsDesPhotos.clear();
    if (!tags_.juste())
        return;
    tags_.invalider();
    Q_EMIT tagsPerimes();
}

std::shared_ptr<void> MemoListes::preparer(const QList<std::shared_ptr<Photo>>& photos)
{
    auto valeurs = std::static_pointer_cast<ValeursPreparees>(preparerUnePartie(photos));
    valeurs->debutsDesEtiquettes.clear();
    placerParPosition(*valeurs, photos);
    return valeurs;
}

std::shared_ptr<void> MemoListes::preparerUnePartie(const QList<std::shared_ptr<Photo>>& photos)
{
    auto valeurs = std::make_shared<ValeursPreparees>();
    // Those that follow the list keep room for the next saves' photos: the first save grows none.
    const qsizetype place = EntretienDeLaListe::avecMarge(photos.size());
    valeurs->parts.reserve(place);
    valeurs->tagsDesPhotos.reserve(place);
    QStringList etiquettes;
    for (const auto& photo : photos) {
        ajouterLaPart(valeurs->parts, valeurs->stats, photo);
        const QStringList sesEtiquettes = photo->etiquettes();
        for (const QString& etiquette : sesEtiquettes)
            if (++valeurs->tags[etiquette] == 1) {
                etiquettes.append(etiquette);
                valeurs->debutsDesEtiquettes.append(photo.get());
            }
        valeurs->tagsDesPhotos.insert(photo.get(), sesEtiquettes);
    }
    valeurs->etiquettes = std::move(etiquettes);
    return valeurs;
}

namespace {

void ajouterLesComptes(QHash<QString, qint64>& comptes, const QHash<QString, qint64>& autres)
{
    for (auto compte = autres.cbegin(); compte != autres.cend(); ++compte)
        comptes[compte.key()] += compte.value();
}

} // namespace

std::shared_ptr<void> MemoListes::reunirLesParties(
    QList<std::shared_ptr<void>> parties, const QList<std::shared_ptr<Photo>>& photos)
{
    if (parties.isEmpty())
        return preparer(photos);
    auto valeurs = std::static_pointer_cast<ValeursPreparees>(std::move(parties.front()));
    const qsizetype place = EntretienDeLaListe::avecMarge(photos.size());
    valeurs->parts.reserve(place);
    valeurs->tagsDesPhotos.reserve(place);
    // The photos that give a tag first in their part, with those tags in the photo's order: the
    // first photo of the whole list that gives a tag is one of them.
    QHash<const Photo*, QStringList> debuts;
    const auto noterLesDebuts = [&debuts](const ValeursPreparees& partie) {
        for (qsizetype i = 0; i < partie.debutsDesEtiquettes.size() && partie.etiquettes; ++i)
            debuts[partie.debutsDesEtiquettes[i]].append(partie.etiquettes->at(i));
    };
    noterLesDebuts(*valeurs);
    for (qsizetype p = 1; p < parties.size(); ++p) {
        const auto partie = std::static_pointer_cast<ValeursPreparees>(std::move(parties[p]));
        noterLesDebuts(*partie);
        LibraryStats& stats = valeurs->stats;
        stats.total += partie->stats.total;
        ajouterLesComptes(stats.byStatus, partie->stats.byStatus);
        stats.missingLocation += partie->stats.missingLocation;
        stats.missingDate += partie->stats.missingDate;
        stats.missingFile += partie->stats.missingFile;
        stats.visages += partie->stats.visages;
        stats.plaques += partie->stats.plaques;
        ajouterLesComptes(stats.batches, partie->stats.batches);
        for (auto part = partie->parts.cbegin(); part != partie->parts.cend(); ++part)
            valeurs->parts.insert(part.key(), part.value());
        ajouterLesComptes(valeurs->tags, partie->tags);
        for (auto tags = partie->tagsDesPhotos.cbegin(); tags != partie->tagsDesPhotos.cend(); ++tags)
            valeurs->tagsDesPhotos.insert(tags.key(), tags.value());
    }
    QStringList etiquettes;
    QSet<QString> donnees;
    for (qsizetype i = 0, restantes = debuts.size(); i < photos.size() && restantes > 0; ++i) {
        const auto debut = debuts.constFind(photos[i].get());
        if (debut == debuts.cend())
            continue;
        --restantes;
        for (const QString& etiquette : *debut)
            if (!donnees.contains(etiquette)) {
                donnees.insert(etiquette);
                etiquettes.append(etiquette);
            }
    }
    valeurs->etiquettes = std::move(etiquettes);
    valeurs->debutsDesEtiquettes.clear();
    placerParPosition(*valeurs, photos);
    return valeurs;
}

void MemoListes::placerParPosition(ValeursPreparees& valeurs, const QList<std::shared_ptr<Photo>>& photos)
{
    const qsizetype place = EntretienDeLaListe::avecMarge(photos.size());
    valeurs.photos.reserve(photos.size());
    valeurs.ids.reserve(place);
    valeurs.aspects.reserve(place);
    for (const auto& photo : photos) {
        valeurs.photos.append(photo.get());
        valeurs.ids.append(photo->identifier());
        valeurs.aspects.append(photo->aspectRatio());
    }
}

std::shared_ptr<MemoListes::ValeursPreparees> MemoListes::valeursPreparees(const ChangementDeListe& changement) const
{
    const auto trouvee = std::find_if(changement.preparations.cbegin(), changement.preparations.cend(),
        [this](const auto& preparation) { return preparation.first == cleDePreparation; });
    if (trouvee == changement.preparations.cend() || !trouvee->second)
        return nullptr;
    auto valeurs = std::static_pointer_cast<ValeursPreparees>(trouvee->second);
    const QList<std::shared_ptr<Photo>>& photos = changement.photos;
    if (valeurs->photos.size() != photos.size())
        return nullptr;
    // The places where a photo the main context held stands for the one read: a few (the first
    // photos shown, a photo in the inspector). One of the photos read at another place, or many
    // such places, tell a list sorted again.
    constexpr qsizetype auPlusRemplacees = 4'096;
    QList<qsizetype> remplacees;
    for (qsizetype i = 0; i < photos.size(); ++i)
        if (photos[i].get() != valeurs->photos[i]) {
            if (remplacees.size() == auPlusRemplacees || valeurs->parts.contains(photos[i].get()))
                return nullptr;
            remplacees.append(i);
        }
    // The values kept by the address of `lue` kept by that of `photo`.
    const auto changerDeCle = [&](auto& table, const Photo* lue, const Photo* photo) {
        const auto trouvee = table.find(lue);
        auto valeur = std::move(*trouvee);
        table.erase(trouvee);
        table.insert(photo, std::move(valeur));
    };
    lireSansSuivre([&] {
        for (const qsizetype i : std::as_const(remplacees)) {
            // The photo read is gone: only its address keys its values.
            const Photo* lue = valeurs->photos[i];
            const std::shared_ptr<Photo>& photo = photos[i];
            // A record of the main context without changes holds the values read for its row (a
            // save since the read has the list read again): they are its own, under its address.
            if (!photo->aDesChangements() && valeurs->parts.contains(lue) && valeurs->tagsDesPhotos.contains(lue)) {
                changerDeCle(valeurs->parts, lue, photo.get());
                changerDeCle(valeurs->tagsDesPhotos, lue, photo.get());
                valeurs->photos[i] = photo.get();
                continue;
            }
            retirerLaPart(valeurs->parts, valeurs->stats, lue);
            ajouterLaPart(valeurs->parts, valeurs->stats, photo);
            const QStringList etiquettes = photo->etiquettes();
            if (const auto tags = valeurs->tagsDesPhotos.constFind(lue); tags != valeurs->tagsDesPhotos.cend()) {
                if (*tags != etiquettes)
                    valeurs->etiquettes.reset();
                compterLesTags(valeurs->tags, *tags, -1);
                valeurs->tagsDesPhotos.erase(tags);
            }
            compterLesTags(valeurs->tags, etiquettes, 1);
            valeurs->tagsDesPhotos.insert(photo.get(), etiquettes);
            valeurs->photos[i] = photo.get();
            valeurs->ids[i] = photo->identifier();
            valeurs->aspects[i] = photo->aspectRatio();
        }
    });
    return valeurs;
}

const QStringList* MemoListes::etiquettesDeLaListe() const
{
    return listeDesEtiquettes >= 0 && listeDesEtiquettes == biblio.numeroDeLaListe() ? &etiquettesDeLaListe_ : nullptr;
}

void MemoListes::suivreLesStatistiques(const ChangementDeListe& changement, ValeursPreparees* preparees)
{
    if (preparees) {
        // The counts of the new list, made as a computation over it would make them.
        parts = std::move(preparees->parts);
        stats_.remplacer(biblio.revision(), std::move(preparees->stats), true);
        Q_EMIT statistiquesPerimees();
    } else if (changement.remplacee) {
        perimerLesStatistiques();
    } else if (stats_.juste()) {
        // The shares of the photos that left come out, those of the new ones go in.
        stats_.ajuster([&](LibraryStats& stats) {
            CumulDesParts sorties(-1);
            for (const auto& photo : changement.parties)
                if (const auto part = parts.constFind(photo.get()); part != parts.cend()) {
                    sorties.compter(*part, stats);
                    parts.erase(part);
                }
            sorties.terminer(stats);
            CumulDesParts entrees(1);
            for (const qsizetype position : changement.inserees) {
                const std::shared_ptr<Photo>& photo = changement.photos[position];
                PartDesStatistiques part = PartDesStatistiques::de(photo);
                entrees.compter(part, stats);
                parts.insert(photo.get(), std::move(part));
            }
            entrees.terminer(stats);
        });
        Q_EMIT statistiquesPerimees();
    }
}

void MemoListes::suivreLesTags(const ChangementDeListe& changement, ValeursPreparees* preparees)
{
    if (preparees) {
        tagsDesPhotos = std::move(preparees->tagsDesPhotos);
        tags_.remplacer(biblio.revision(), std::move(preparees->tags), true);
        if (preparees->etiquettes) {
            etiquettesDeLaListe_ = std::move(*preparees->etiquettes);
            listeDesEtiquettes = changement.numero;
        }
        Q_EMIT tagsPerimes();
    } else if (changement.remplacee) {
        perimerLesTags();
    } else if (tags_.juste()) {
        // The tags of the photos that left come out, those of the new ones go in.
        tags_.ajuster([&](QHash<QString, qint64>& comptes) {
            for (const auto& photo : changement.parties) {
                if (const auto tags = tagsDesPhotos.constFind(photo.get()); tags != tagsDesPhotos.cend()) {
                    compterLesTags(comptes, *tags, -1);
                    tagsDesPhotos.erase(tags);
                }
            }
            for (const qsizetype position : changement.inserees) {
                const auto& photo = changement.photos[position];
                const QStringList etiquettes = photo->etiquettes();
                compterLesTags(comptes, etiquettes, 1);
                tagsDesPhotos.insert(photo.get(), etiquettes);
            }
        });
        Q_EMIT tagsPerimes();
    }
}

void MemoListes::suivreLesTagsDesPhotos(const ChangementsDesRecords& changements)
{
    // Each changed photo's former tags come out and its new ones go in.
    ModelContext& contexte = biblio.container().mainContext();
    tags_.ajuster([&](QHash<QString, qint64>& comptes) {
        for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it) {
            if (it.key().type != &Photo::entite() || (it.value() & proprietesDesTags()).none())
                continue;
            const auto record = contexte.model(it.key());
            const auto tags
                = record ? tagsDesPhotos.find(static_cast<const Photo*>(record.get())) : tagsDesPhotos.end();
            if (tags == tagsDesPhotos.end())
                continue;
            compterLesTags(comptes, *tags, -1);
            *tags = static_cast<const Photo*>(record.get())->etiquettes();
            compterLesTags(comptes, *tags, 1);
        }
    });
    Q_EMIT tagsPerimes();
}
