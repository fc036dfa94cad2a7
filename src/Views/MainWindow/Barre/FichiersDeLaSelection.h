// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

class FichiersDesPhotos;
class Photo;
template <class T>
class TachePrincipale;

// What the window's commands on the selected files read of the selection: how many of its photos
// have their file, and the addresses of those files, in selection order, read through
// `fichiers`. A selection of up to lectureImmediateAuPlus() photos is read at once; a larger one a
// slice at a time between turns of the event loop (a few milliseconds each, the first after a
// pause, not in the turn that asks), then `lus` tells that it can be asked again. The reading
// kept is that of the last selection asked, for the files' generation it was read at, and the
// last large one read before it: back to that selection (Select All again after a click on one
// photo) the reading is at hand. Main thread.
class FichiersDeLaSelection : public QObject {
    Q_OBJECT
public:
    struct Lecture {
        qsizetype cibles = 0;
        QList<QUrl> adresses;
    };
    static constexpr qsizetype lectureImmediateParDefaut = 2'000;

    explicit FichiersDeLaSelection(FichiersDesPhotos& fichiers, QObject* parent = nullptr);
    ~FichiersDeLaSelection() override;

    // The reading of `photos`, or none while it is being made (started here when needed).
    [[nodiscard]] const Lecture* de(const QList<std::shared_ptr<Photo>>& photos);
    [[nodiscard]] qsizetype lectureImmediateAuPlus() const { return immediateAuPlus; }
    void setLectureImmediateAuPlus(qsizetype photos) { immediateAuPlus = photos; }

Q_SIGNALS:
    void lus();

private:
    // The reading of `photos` up to `fin`, from `debut`, into `lecture`.
    void lire(const QList<std::shared_ptr<Photo>>& photos, qsizetype debut, qsizetype fin, Lecture& lecture);

    FichiersDesPhotos& fichiers;
    qsizetype immediateAuPlus = lectureImmediateParDefaut;
    // The photos read (or being read), the generation of the files then, and the reading once made.
    QList<std::shared_ptr<Photo>> photosLues;
    qint64 generationLue = -1;
    std::optional<Lecture> lecture;
    // The last large selection read before, kept with its generation.
    struct LectureGardee {
        QList<std::shared_ptr<Photo>> photos;
        qint64 generation = -1;
        Lecture lecture;
    };
    std::optional<LectureGardee> grandePrecedente;
    std::unique_ptr<TachePrincipale<void>> tranches;
};
