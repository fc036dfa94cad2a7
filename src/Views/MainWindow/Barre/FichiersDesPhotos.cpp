// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/FichiersDesPhotos.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/ProprietesLues.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QTimerEvent>

#include <algorithm>
#include <utility>

// Keeps each photo's missing flag and file address from the first call to `de` until a change
// makes them stale. Two feeds connected here drop entries: the library's list changes and the
// record changes of its main context. `generation_` tells readers that something read here may
// differ, while `presences_` also moves for photos never read here. Small removals are applied at
// once, larger ones by a timer over several turns of the event loop.
FichiersDesPhotos::FichiersDesPhotos(Bibliotheque& b, QObject* parent) : QObject(parent), bibliotheque(b)
{
    connect(&bibliotheque, &Bibliotheque::listeChangee, this, &FichiersDesPhotos::suivreLaListe);
    connect(&bibliotheque.container().mainContext().changements(), &FluxDeChangements::recordsChanges, this,
        &FichiersDesPhotos::suivre);
}

FichiersDesPhotos::~FichiersDesPhotos() = default;

const FichiersDesPhotos::Fichier& FichiersDesPhotos::de(const std::shared_ptr<Photo>& photo)
{
    auto it = entrees.find(photo.get());
    if (it == entrees.end()) {
        Fichier fichier;
        fichier.manquant = photo->fileIsMissing();
        if (!fichier.manquant)
            fichier.url = QUrl::fromLocalFile(photo->filePath());
        it = entrees.insert(photo.get(), Entree{photo, std::move(fichier)});
    }
    // The reference points into the hash: a later insertion or removal may invalidate it, so use
    // it before the next call.
    return it->fichier;
}

void FichiersDesPhotos::prevoir(qsizetype photos)
{
    if (entrees.capacity() < photos)
        entrees.reserve(photos);
}

void FichiersDesPhotos::suivreLaListe(const ChangementDeListe& changement)
{
    // The photos kept are the same records, read as before: only those that left go (a save of a
    // few photos does not read the library's files again).
    if (changement.remplacee) {
        entrees.clear();
        // A timer may still be running; its next tick finds the list empty and stops it.
        partis.clear();
        ++generation_;
        ++presences_;
    } else if (changement.parties.size() <= partisParTour) {
        // Neither counter moves for a removal, since the entries of the remaining photos still
        // hold.
        for (const auto& photo : changement.parties)
            entrees.remove(photo.get());
    } else {
        // The entry of a photo gone is read no more: the removal's turn leaves them to the next ones.
        partis.append(changement.parties);
        // One timer serves successive large removals; a second one only lengthens the list.
        if (minuterie == 0)
            minuterie = startTimer(0);
    }
}

void FichiersDesPhotos::timerEvent(QTimerEvent* evenement)
{
    if (evenement->timerId() != minuterie) {
        QObject::timerEvent(evenement);
        return;
    }
    // Slices come off the end, so nothing left has to shift: 4,500 photos go as 2,000, 2,000 and
    // 500.
    const qsizetype n = std::min(partisParTour, partis.size());
    for (qsizetype i = partis.size() - n; i < partis.size(); ++i)
        entrees.remove(partis[i].get());
    partis.resize(partis.size() - n);
    if (partis.isEmpty()) {
        // Back to zero, so that the next large removal starts a timer again.
        killTimer(std::exchange(minuterie, 0));
        partis.squeeze();
    }
}

void FichiersDesPhotos::suivre(const ChangementsDesRecords& changements)
{
    static const ProprietesChangees lues = proprietes({Photo::Cle::fileIsMissing, Photo::Cle::filePath});
    ModelContext& contexte = bibliotheque.container().mainContext();
    bool change = false;
    bool perime = false;
    for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it) {
        if (it.key().type != &Photo::entite() || (it.value() & lues).none())
            continue;
        change = true;
        // With nothing cached, one matching change is enough to know that `presences_` must move.
        if (entrees.isEmpty())
            break;
        if (const auto record = contexte.model(it.key()))
            perime |= entrees.remove(static_cast<const Photo*>(record.get()));
    }
    if (perime)
        ++generation_;
    // Both counters have moved before the signal, so its receivers already see the new values.
    if (change) {
        ++presences_;
        Q_EMIT perimes();
    }
}
