// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QUrl>

#include <memory>

class Bibliotheque;
class Photo;
struct ChangementDeListe;
struct ChangementsDesRecords;

// The file address and the missing-file flag of the library's photos, read once per photo and
// kept until the change feed reports a change of either property, the photo leaves the library or
// the library's list is read again,
// so that the window's records over a large selection do not read every photo again at each
// evaluation. Main thread only.
class FichiersDesPhotos : public QObject {
    Q_OBJECT
public:
    struct Fichier {
        bool manquant = false;
        // Empty while the file is missing: nothing is done with its address (a change of the flag
        // reads the photo again).
        QUrl url;
    };

    explicit FichiersDesPhotos(Bibliotheque& bibliotheque, QObject* parent = nullptr);
    ~FichiersDesPhotos() override;

    [[nodiscard]] const Fichier& de(const std::shared_ptr<Photo>& photo);
    // Room for `photos` entries, made before a large selection is read a slice at a time: the
    // table then never grows in one slice (growing it moves every entry, about 30 ms at 100,000).
    void prevoir(qsizetype photos);
    // Moves whenever a file read here may read otherwise (perimes, or the library's list replaced).
    [[nodiscard]] qint64 generation() const { return generation_; }
    // Moves whenever any photo of the library changes its file or its missing flag, read here or
    // not, or the library's list is replaced.
    [[nodiscard]] qint64 presences() const { return presences_; }

Q_SIGNALS:
    // A photo of the library changed its file or its missing flag: what was built from it is
    // stale (`generation` moves too when the photo was read here).
    void perimes();

private:
    void suivre(const ChangementsDesRecords& changements);
    void suivreLaListe(const ChangementDeListe& changement);
    void timerEvent(QTimerEvent* evenement) override;

    // The photo is held so that its address stays its own while its entry lives.
    struct Entree {
        std::shared_ptr<Photo> photo;
        Fichier fichier;
    };
    Bibliotheque& bibliotheque;
    QHash<const Photo*, Entree> entrees;
    // The photos of a large removal whose entries go a slice a turn after the change that took
    // them out (ten thousand entries freed are a millisecond): kept, they keep their addresses.
    QList<std::shared_ptr<Photo>> partis;
    static constexpr qsizetype partisParTour = 2'000;
    int minuterie = 0;
    qint64 generation_ = 0;
    qint64 presences_ = 0;
};
