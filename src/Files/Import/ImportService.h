// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/ImageFileService.h"
#include "platform/Observation/ChampsObserves.h"
#include "platform/Threads/Horloge.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

class AppSettings;
class Importeur;
class ModelContext;
class Photo;
struct BatchValues;

// Every import of files and folders into the library, and the progress of the running one for
// the views. The state lives on the main thread; a run is one main-thread task that groups the
// files in the background, reads them in parallel chunks of 40, and has one model actor per run
// (Importeur) skip the duplicates, create the records and save them in groups.
class ImportService {
public:
    // The files of one photo: its main file, at most one companion (the image that goes with a
    // RAW file of the same name, or a second image of the same name) and the folder that names its
    // import batch (the folder the user chose, or the file's own folder).
    struct Candidate {
        QString url;
        std::optional<QString> companion;
        QString dossier;
        friend bool operator==(const Candidate&, const Candidate&) = default;
    };

    // Why a candidate was set aside without being read.
    enum class Ecart : std::uint8_t {
        tropGrand,      // its file is larger than any photo read here (ExamenAvantDecodage)
        nomIndecodable, // its file name is not valid UTF-8: the library could not keep it
    };

    // What the reading of a candidate gave: the main file's facts completed from the companion's,
    // and a JPEG thumbnail (none when no picture could be made of either file).
    struct ScannedFile {
        QString url;
        std::optional<QString> companion;
        ImageFileService::FileFacts facts;
        std::optional<QByteArray> thumbnail;
        bool isRaw = false;
        QString dossier;
        // Set when the main file was set aside before any reading (and no companion stood in).
        std::optional<Ecart> ecart;
        // Set when neither file gave a pixel size or a thumbnail but the main file is a JPEG of
        // metadata alone (ImageFileService::estSansImageAvecMetadonnees): a photo without a picture.
        bool sansImage = false;
        // A pixel size of at least 1 × 1, a thumbnail, or a JPEG of metadata alone.
        [[nodiscard]] bool estLisible() const;
    };

    // A file found for the import, with the folder that names its batch.
    struct FichierTrouve {
        QString chemin;
        QString dossier;
        friend bool operator==(const FichierTrouve&, const FichierTrouve&) = default;
    };

    // A photo already in the library and the file that arrives to become its companion.
    struct PaireDeCompletion {
        QUuid photo;
        QString jumeau;
        friend bool operator==(const PaireDeCompletion&, const PaireDeCompletion&) = default;
    };

    // A created photo and its main file.
    using PhotoCreee = std::pair<QUuid, QString>;

    static constexpr qsizetype candidatsParTranche = 40;
    static constexpr qsizetype enregistrerAuDelaDe = 499;
    static constexpr Horloge::Duree enregistrerApres{3000};

    explicit ImportService(Horloge& horloge = Horloge::systeme());
    ImportService(const ImportService&) = delete;
    ImportService& operator=(const ImportService&) = delete;

    // --- Scanning and pairing (no state; any thread but scanner's caller, the main thread) ---

    // The image files of the chosen files and folders, with their folder, sorted by file name in
    // natural order (case ignored, numbers by value, the user's locale). Folders are walked to
    // every depth, hidden entries skipped and links to folders not followed; a file chosen
    // directly is kept whatever its name. What does not exist is skipped. A file reached twice
    // (the same file once its links are resolved) is kept once.
    static QList<FichierTrouve> collectFiles(const QStringList& chemins);
    // The candidates of the chosen files: files of one folder with the same name but for the
    // extension (any letter case) make one photo, in the order of their first file.
    static QList<Candidate> groupCandidates(const QStringList& chemins);
    // The candidate of one group, its files in sorted order: the first RAW file as main file and the
    // first other file as companion; without a RAW file the first and the second file.
    static std::optional<Candidate> makeCandidate(
        const QString& cle, const QHash<QString, QStringList>& fichiers, const QHash<QString, QString>& dossiers);
    // Facts and thumbnail of a candidate, each file read once at most; a file too large to be a
    // photo, or whose name is not valid UTF-8, is not read at all. Never fails; safe on several
    // threads at once.
    static ScannedFile readCandidate(const Candidate& candidat);
    // The candidates read in parallel, one scanned file each, in the same order. Once `arret` is
    // raised no further candidate is begun, and those not begun are left out of the list.
    static QCoro::Task<QList<ScannedFile>> scanner(
        QList<Candidate> candidats, std::shared_ptr<const std::atomic<bool>> arret = {});

    // --- Companions ---

    // Gives each photo of the pairs that still has no companion its companion file, and completes
    // it from that file's facts; saves the context once through Enregistrement. Main thread.
    static QCoro::Task<void> completerLesJumeaux(QList<PaireDeCompletion> paires, ModelContext& contexte);
    // Copies into the photo what it lacks of the values its companion's file gives a new photo.
    static void completerPhoto(Photo& photo, const ImageFileService::FileFacts& faits, const QString& jumeau);
    // Where the companion went when the main file moved from `ancienChemin` to `nouvelle`: beside the
    // new main file under its old name (when both were in one folder), else under the new main
    // file's name with the companion's extension. None when there is no companion, it did not move,
    // or it is not found.
    static std::optional<QString> chercherLeJumeau(
        const QString& ancienChemin, const QString& ancienJumeau, const QString& nouvelle);

    // --- The run (main thread) ---

    // Imports the chosen files and folders; gives the number of photos saved. `nomDuLot` names the
    // batch of every photo; without it each photo takes its candidate's folder. Returns 0 at once
    // while another run goes on.
    QCoro::Task<int> importFiles(QStringList chemins, BatchValues valeurs, std::optional<QString> nomDuLot,
        ModelContext& contexte, const AppSettings& reglages);

    // Marks the photos of the context whose main file is missing, and unmarks those whose file is
    // back; a failed save is recorded by Enregistrement. Once `jeton` is stopped, the pass touches
    // neither the context nor its photos when the check of the files comes back.
    static QCoro::Task<void> refreshMissingFiles(ModelContext& contexte, std::stop_token jeton = {});

    // --- Observed state ---

    enum Cle : int {
        cleIsImporting,
        cleImportedCount,
        cleTotalToImport,
        cleSkippedDuplicates,
        cleSkippedUnreadable,
        cleCurrentFileName,
        cleEchecDEnregistrement,
        cleLastImportedIDs,
        cleArretDemande,
        cleSkippedTooLarge,
        cleSkippedUnnamable,
    };

    [[nodiscard]] bool isImporting() const;
    // Candidates of the running import dealt with: duplicates, unreadable files and created photos.
    [[nodiscard]] qsizetype importedCount() const;
    [[nodiscard]] qsizetype totalToImport() const;
    [[nodiscard]] QStringList skippedDuplicates() const;
    [[nodiscard]] QStringList skippedUnreadable() const;
    // Files set aside without being read, larger than any photo (ExamenAvantDecodage::tailleMaximale).
    [[nodiscard]] QStringList skippedTooLarge() const;
    // Files set aside because their name is not valid UTF-8 and could not be kept.
    [[nodiscard]] QStringList skippedUnnamable() const;
    // Candidates of the run left unread when it was stopped; 0 when it ran to its end.
    [[nodiscard]] qsizetype laissesParLArret() const;
    // The main file's name of the last candidate of the chunk just finished; empty outside a run.
    [[nodiscard]] QString currentFileName() const;
    [[nodiscard]] bool echecDEnregistrement() const;
    [[nodiscard]] QSet<QUuid> lastImportedIDs() const;
    // A stop asked for: the run ends after the chunk it is reading.
    [[nodiscard]] bool arretDemande() const;
    void setArretDemande(bool arret);

    [[nodiscard]] ObservationRegistrar& registrar() const { return champs.registrar(); }

private:
    // What a run works with and what it has done so far; beside the run's steps.
    struct Deroulement;

    // The observed state of a new run: importing, nothing counted, nothing skipped.
    void commencer();
    // The candidates of the chosen paths, counted for the views; none when the run ends there
    // (nothing to import, or the context's pending changes could not be saved first).
    QCoro::Task<std::optional<QList<Candidate>>> candidatsAImporter(QStringList chemins, ModelContext& contexte);
    // Duplicates set aside, companions completed, then the others read, created and saved chunk
    // by chunk until the end, a stop or a failed save.
    QCoro::Task<void> importer(
        QList<Candidate> candidats, ModelContext& contexte, const AppSettings& reglages, Deroulement& deroulement);
    // One chunk read and its photos created, then saved when enough wait or enough time passed;
    // false when the run goes no further (stopped before the chunk, or a failure to save).
    QCoro::Task<bool> importerUneTranche(Importeur& importeur, QList<Candidate> tranche, Deroulement& deroulement);
    // The files of a chunk that can make a photo; the others are added to the skipped lists.
    QList<ScannedFile> ecarterLesIllisibles(const QList<ScannedFile>& lus);
    // The end of a run: a failure said and the thumbnails of unsaved photos removed, the saved
    // photos shown and bookmarked, the run logged. The number of photos saved.
    int conclure(const Deroulement& deroulement, ModelContext& contexte);
    void terminer();

    Horloge& horloge;
    bool isImporting_ = false;
    qsizetype importedCount_ = 0;
    qsizetype totalToImport_ = 0;
    QStringList skippedDuplicates_;
    QStringList skippedUnreadable_;
    QStringList skippedTooLarge_;
    QStringList skippedUnnamable_;
    QString currentFileName_;
    bool echecDEnregistrement_ = false;
    QSet<QUuid> lastImportedIDs_;
    bool arretDemande_ = false;
    // The same stop, for the readers of a chunk: the run's stop ends their work within the
    // candidates already begun.
    const std::shared_ptr<std::atomic<bool>> arret = std::make_shared<std::atomic<bool>>(false);
    ChampsObserves<Cle> champs;
};
