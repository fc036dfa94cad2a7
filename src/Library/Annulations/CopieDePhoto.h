// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result/Resultat.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QUuid>

#include <functional>
#include <memory>

class ModelContext;
class Photo;
class RetenueDArene;
class ValeursCompactes;

// What it takes to bring back a photo removed from the library: its identifier and the value of
// every stored property (all of them, the identifier first) when the copy was taken, held as the
// photo held them (texts and lists as stored, undecoded) and laid back down the same way. Taken
// before the removal, on the thread of the photo's context; held by the undo step, never written
// to disk. The copies of many photos taken together share one block of memory.
class CopieDePhoto {
public:
    using Ecriture = std::function<void(Photo&)>;

    // One entry per stored property of Photo, in schema order: its name, and the function that
    // reads the property of a photo now and returns the write of that value.
    struct Capture {
        QString propriete;
        std::function<Ecriture(const Photo&)> capturer;
    };
    // Built once from the description of the Photo record, so it follows the schema.
    static const QList<Capture>& captures();

    explicit CopieDePhoto(const Photo& photo);
    // The copies of these photos, in their order, in one block of memory.
    static QList<CopieDePhoto> copier(const QList<std::shared_ptr<Photo>>& photos);

    [[nodiscard]] const QUuid& identifiant() const { return identifiant_; }
    // One write per stored property, in schema order, of the value copied.
    [[nodiscard]] QList<Ecriture> ecritures() const;

    // Replays every write in order on `photo`, through the properties' setters.
    void appliquer(Photo& photo) const;
    // A new record (not inserted) carrying every stored value of the removed one, its identifier
    // included; with `arene`, its values are kept there (one block for the records of a batch).
    [[nodiscard]] std::shared_ptr<Photo> recreer() const;
    [[nodiscard]] std::shared_ptr<Photo> recreer(const RetenueDArene& arene) const;

    // Undo of a removal: inserts into `contexte` a record rebuilt from each copy whose identifier
    // no photo of the context has (a photo that has come back since, re-imported for instance, is
    // left alone), then saves once through Enregistrement. Returns the records inserted.
    static QList<std::shared_ptr<Photo>> remettre(const QList<CopieDePhoto>& copies, ModelContext& contexte);
    // The same without the save, on the thread of `contexte` (any thread): the records inserted,
    // or the failure to read which photos the context holds (nothing inserted then).
    static Resultat<QList<std::shared_ptr<Photo>>> inserer(const QList<CopieDePhoto>& copies, ModelContext& contexte);

private:
    CopieDePhoto(const Photo& photo, const RetenueDArene& arene);
    // The value of every stored property, in schema order.
    [[nodiscard]] QList<QVariant> valeurs() const;

    QUuid identifiant_;
    // The photo's values as it held them, in the block of memory of the copies taken with it:
    // decoding each text and list of 10,000 photos cost a removal more than its reads.
    std::shared_ptr<const ValeursCompactes> valeurs_;
};
