// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <memory>

class Photo;

// Keeps the work over a whole list of photos out of the turn that changes it. A list that listeners
// share cannot be edited in place: the change would copy it whole, then its last holder would let go
// of the former one, two passes over every photo in the turn of a save. On quiet turns (avancer),
// the upkeep makes a list of the owner's own ahead, a slice at a time, for the next change to edit
// (prendre), and lets go of former lists a slice at a time. Small lists are left alone: a pass over
// them costs less than a slice. Main thread only, like the list it keeps.
class EntretienDeLaListe {
public:
    using Photos = QList<std::shared_ptr<Photo>>;
    // The photos a quiet turn copies or lets go of, and the least list worth the upkeep.
    static constexpr qsizetype tranche = 16'384;

    // The list to change in place of `photos` (numbered `numero`), which is left empty: the copy
    // made ahead when others hold `photos` and the copy is whole, else `photos` itself. A list that
    // others hold is kept here, so that it is let go of on a quiet turn, not by its last holder.
    [[nodiscard]] Photos prendre(Photos& photos, qint64 numero);
    // A list the owner no longer keeps, let go of on quiet turns.
    void laisser(Photos ancienne);
    // One quiet turn's work for the owner's list `photos` (numbered `numero`); true while some is
    // left.
    bool avancer(const Photos& photos, qint64 numero);
    // Whether a quiet turn has work for `photos`.
    [[nodiscard]] bool aFaire(const Photos& photos, qint64 numero) const;
    // Room for the next saves' photos in a list of `taille`, so that each does not move it whole.
    static qsizetype avecMarge(qsizetype taille) { return taille + taille / 8 + 1024; }

private:
    // A list shared with listeners, and long: the next change would copy it.
    static bool partagee(const Photos& photos) { return photos.size() >= tranche && !photos.isDetached(); }

    Photos copie; // of the list numbered numeroDeLaCopie, whole once as long as it
    qint64 numeroDeLaCopie = -1;
    QList<Photos> aLaisser; // let go of from the last
};
