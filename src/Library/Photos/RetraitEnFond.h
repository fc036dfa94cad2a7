// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Annulations/CopieDePhoto.h"
#include "platform/Store/PersistentIdentifier.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>

class ModelContext;
class Photo;

// A removal of many photos from the library, its undo and its redo, written off the main thread so
// that the window never waits on thousands of rows. Each is a batch work (FileDesLots), run after
// the works queued before it: once the main context has no change pending (saved in slices), a
// model actor of its own reads the photos from the store, copies every stored value of each for the
// undo, then, a thousand photos per save, takes their thumbnails out of memory, deletes them, saves
// and deletes their thumbnail files. The main context and the library's list take each save in as
// any other thread's, on a later turn, a thousand rows at a time. The undo puts back, the same way,
// each copied photo the store no longer holds; the redo removes them again with fresh copies. The
// photo files are never touched.
//
// Each photo goes or comes back whole: a crash leaves each save of a thousand done or not, and a
// quit finishes the queued works first (FileDesLots::terminer, which waits for the actor). A failed
// save stops the work there, is recorded by Enregistrement, and leaves its photos and the ones
// after in the library; the undo puts back whichever went.
// Main thread, with the main context; the copies live on the actors' threads while a work runs.
class RetraitEnFond : public std::enable_shared_from_this<RetraitEnFond> {
public:
    // A removal of more photos than this is written off the main thread.
    static constexpr qsizetype seuil = 2'000;

    // What a work tells its caller on the main thread once saved: the photos removed or put back;
    // none after a failure.
    using Fin = std::function<void(qsizetype)>;

    // What a work does on the main thread as it starts, before the actor reads the store.
    using Debut = std::function<void()>;

    // Queues the removal of the photos of the store with these identifiers, copied in this order.
    // `lignes`, when given, are their rows in the store (the records' persistent identifiers),
    // read by number rather than looked up by identifier.
    static std::shared_ptr<RetraitEnFond> retirer(ModelContext& principal, QList<QUuid> ordre, Fin fin = {},
        Debut debut = {}, QList<PersistentIdentifier> lignes = {});
    // Queues the undo: the photos of the copies that the store does not hold come back.
    void remettre(ModelContext& principal, Fin fin = {});
    // Queues the redo: the same photos removed again, copied afresh.
    void refaire(ModelContext& principal, Fin fin = {}, Debut debut = {});

    // The copies of the last removal, once its work has ended (empty before).
    [[nodiscard]] const QList<CopieDePhoto>& copies() const { return copies_; }
    // The photos the last undo put back that `principal` holds now, in the order of the removal:
    // what a redo takes out of the library's list ahead of its saves. Main thread, once that undo's
    // work has ended (none before).
    [[nodiscard]] QList<std::shared_ptr<Photo>> remises(ModelContext& principal) const;

    explicit RetraitEnFond(QList<QUuid> ordre, QList<PersistentIdentifier> lignes = {});
    // A large removal's copies are freed on a worker thread.
    ~RetraitEnFond();
    RetraitEnFond(const RetraitEnFond&) = delete;
    RetraitEnFond& operator=(const RetraitEnFond&) = delete;

private:
    // On an actor's thread: the removal with its copies, and the undo; the photos affected.
    qsizetype retirerIci(ModelContext& contexte);
    qsizetype remettreIci(ModelContext& contexte);

    // The photos of the store to take out, read from the store by identifier, or by their rows.
    [[nodiscard]] QList<std::shared_ptr<Photo>> aRetirer(ModelContext& contexte);

    QList<QUuid> ordre;
    // Written and read only by the works, one after the other.
    QList<CopieDePhoto> copies_;
    // The rows of the photos of `ordre` for the next removal, when known: a look-up of 10,000
    // identifiers cost it more than reading and copying their rows.
    QList<PersistentIdentifier> lignes_;
    // The rows the last undo put back, written by its work and read on the main thread.
    mutable std::mutex verrouDesRemises;
    QList<PersistentIdentifier> remises_;
};
