// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class ModelContext;
class Photo;

// What it takes to bring back a photo removed from the library: its identifier and one recorded
// write per stored property (all of them, in schema order, the identifier first), each holding
// the value the property had when the copy was taken. Taken on the main thread before the
// removal; held by the undo step, never written to disk.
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

    [[nodiscard]] const QUuid& identifiant() const { return identifiant_; }
    [[nodiscard]] const QList<Ecriture>& ecritures() const { return ecritures_; }

    // Replays every write in order on `photo`, through the properties' setters.
    void appliquer(Photo& photo) const;
    // A new record (not inserted) carrying every stored value of the removed one, its identifier
    // included.
    [[nodiscard]] std::shared_ptr<Photo> recreer() const;

    // Undo of a removal: inserts into `contexte` a record rebuilt from each copy whose identifier
    // no photo of the context has (a photo that has come back since, re-imported for instance, is
    // left alone), then saves once through Enregistrement. Returns the records inserted.
    static QList<std::shared_ptr<Photo>> remettre(const QList<CopieDePhoto>& copies, ModelContext& contexte);

private:
    QUuid identifiant_;
    QList<Ecriture> ecritures_;
};
