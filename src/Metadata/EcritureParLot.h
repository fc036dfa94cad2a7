// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result/Resultat.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

class AppSettings;
class Photo;
struct JeuDeChamps;

// The batch write: the metadata of many photos written into their files or into copies of them,
// and the preparation of the copies the send queue uploads. Main thread.
namespace MetadataWriter {

// One failed file, or one photo whose copy was refused.
struct FichierEnEchec {
    QString fileName;
    QString reason; // already translated
    friend bool operator==(const FichierEnEchec&, const FichierEnEchec&) = default;
};

// A photo of which some files were written and some failed.
struct DetailPartiel {
    QString fileName;
    QString succeeded; // the names written, joined
    QString failed;    // "name — reason" lines joined with " · "
    friend bool operator==(const DetailPartiel&, const DetailPartiel&) = default;
};

// The outcome of a batch.
struct Summary {
    int written = 0;    // main files that now carry the metadata themselves
    int sidecars = 0;   // main files that received a sidecar
    int companions = 0; // twins written in place or given a sidecar
    QList<FichierEnEchec> failures;
    QSet<QUuid> succeededIDs; // at least one file written, none failed
    QSet<QUuid> partialIDs;   // at least one file written, at least one failed
    QList<DetailPartiel> partialDetails;
    int copiesRemplacees = 0; // files in the folder moved to the Trash to make room for a copy
    int copiesRenommees = 0;  // photos whose copies took a numbered name
    // Why the batch stopped before writing anything (the library's paths could not be read, so
    // copies could not be kept off the library's files); empty otherwise.
    QString arret;
};

// Every file path of the library the photos belong to (main files and twins, empty ones left
// out), read from the store of the first photo's context; the photos' own paths when it has no
// context. The store's reason when it cannot be read.
[[nodiscard]] Resultat<QStringList> libraryPaths(const QList<std::shared_ptr<Photo>>& photos);

// The comparable form (formeComparable) of each path, and for a RAW file of its sidecar and of
// that sidecar's backup.
[[nodiscard]] QSet<QString> cheminsProteges(const QStringList& chemins);

// What the batch is asked to do.
struct DemandeDEcriture {
    std::optional<QString> destination; // a folder for copies; none writes the originals
    bool addUnderNewName = false;       // with a folder: keep files in the way, number the copies
    QSet<QString> protectedPaths;       // comparable paths already known; empty: gathered here
    std::function<void(int fait, int total)> progress;
};

// Writes the photos in order, main file then twin, each by its extension: a RAW file gets its
// sidecar, any other file is rewritten in place. With a folder the photo's files are copied there
// first and the copies are written. Stamps lastWrittenAt of each photo that received anything;
// saves nothing and sets no status. Checks `arret` before each photo and lets the main loop run
// after every fourth; a cancelled batch gives what it did. A new file is synced to the disk on a
// worker while the next photos are prepared, and renamed over its original when its photo is
// counted, in order; after a stop, the photos not yet counted keep their files untouched. The
// settings must outlive the task.
[[nodiscard]] QCoro::Task<Summary> write(QList<std::shared_ptr<Photo>> photos, const AppSettings& settings,
    JeuDeChamps fieldSet, DemandeDEcriture demande, std::stop_token arret = {});

// The metadata written into the send queue's copies of a photo's main file and twin: the files to
// send, in order (a RAW copy followed by its sidecar), and one "name — reason" line per failed
// copy. The photo is not stamped.
[[nodiscard]] std::pair<QStringList, QStringList> prepareCopiesForSending(Photo& photo, const QString& copie,
    const std::optional<QString>& copieDuJumeau, const AppSettings& settings, const JeuDeChamps& fieldSet);

} // namespace MetadataWriter
