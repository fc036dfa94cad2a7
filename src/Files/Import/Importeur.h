// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/Import/ImportService.h"
#include "Library/Photos/CheminsDeLaBibliotheque.h"
#include "Models/Calculs/BatchValues.h"
#include "platform/Threads/ActeurDeModele.h"

#include <QFuture>

#include <memory>

enum class LicenseType : std::uint8_t;

// The import's model actor: one per run, with a context of its own over the library's container,
// off the main thread. It tells which candidates are already in the library, creates the records of
// the files read, and saves them when the run asks. Its saves reach the main context through the
// container's announcement. Destroyed with the run: what it did not save is lost.
class Importeur {
public:
    // What the duplicate test gives, in input order.
    struct Tri {
        QList<ImportService::Candidate> aImporter;
        QStringList doublons; // main file names of the candidates skipped, as they are
        QList<ImportService::PaireDeCompletion> paires;
    };

    // The records a chunk made, or why it made none.
    struct Creation {
        QList<ImportService::PhotoCreee> creees; // in input order
        // SQLite's result code of a full disk when a thumbnail found no room: the chunk's records
        // and thumbnails were taken back, so that no photo is saved without its thumbnail.
        std::optional<int> echec;
    };

    // The settings' defaults a new photo starts with.
    struct ValeursParDefaut {
        QString pseudonyme;
        LicenseType licence{};
        QString credit;
        QString source;
        QString copyright;
    };

    explicit Importeur(std::shared_ptr<ModelContainer> conteneur);

    // A candidate is a duplicate when one of its files has the path, or the name (ignoring case),
    // of a file of the library or of an earlier candidate of the run. A duplicate whose other file
    // belongs to a library photo without a companion gives that photo its companion. A failed read
    // of the library counts it as empty (and is logged).
    QFuture<Tri> ecarterLesDoublons(QList<ImportService::Candidate> candidats);
    // The records of the readable scanned files, each with its thumbnail file written; nothing is
    // saved. One (identifier, main file) pair per record, in input order. When the disk has no room
    // left for a thumbnail, none of the chunk's records stays.
    QFuture<Creation> creerLesPhotos(QList<ImportService::ScannedFile> lus, BatchValues valeurs,
        std::optional<QString> nomDuLot, ValeursParDefaut defauts);
    // Saves the actor's context: none on success; on failure (logged) the SQLite result code of
    // the store's error, 0 when the failure did not come from SQLite.
    QFuture<std::optional<int>> enregistrer();

    // The duplicate test itself, against the library's files.
    [[nodiscard]] static Tri trier(
        const QList<ImportService::Candidate>& candidats, const QList<CheminsDUnePhoto>& bibliotheque);
    // One new record from a scanned file, before insertion, with its thumbnail file written;
    // `vignetteEcrite`, when given, tells whether that file was written (true without thumbnail).
    [[nodiscard]] static std::shared_ptr<Photo> nouvellePhoto(const ImportService::ScannedFile& lu,
        const BatchValues& valeurs, const std::optional<QString>& nomDuLot, const ValeursParDefaut& defauts,
        bool* vignetteEcrite = nullptr);

private:
    ActeurDeModele acteur;
};
