// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/Renommage/AccesAuDisque.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>
#include <utility>

class ModelContext;
class Photo;

// Renaming photo files. A photo's files (main file, companion, their sidecar and the sidecar's
// backup) take one new base name together, each keeping its own extension. Planning checks each
// photo against the disk and the other photos of the batch; applying moves the files through
// hidden temporary names under a journal that the next start replays when a run was cut short.
// Main thread.
class RenameService {
public:
    RenameService() = delete;

    // One planned rename of one photo.
    struct Projet {
        QUuid id;
        std::shared_ptr<Photo> photo;
        QString ancien;                     // the main file's name when the project was made
        QString nouveau;                    // the main file's new name
        QString base;                       // the new base name every file receives
        std::optional<QString> empechement; // why it may not go ahead, translated
        int fichiers = 0;

        // Accepted and giving the main file another name (case counts).
        [[nodiscard]] bool changeQuelqueChose() const { return !empechement && ancien != nouveau; }
    };

    // One file to move, as the journal keeps it.
    struct Entree {
        QUuid photo;
        QString origine;
        QString provisoire;
        QString cible;
        friend bool operator==(const Entree&, const Entree&) = default;
    };

    // What an apply did.
    struct Bilan {
        int renommees = 0;
        int fichiers = 0;
        QList<std::pair<QString, QString>> echecs; // (name, reason)
        QStringList provisoires;
        bool enregistre = true;
    };

    // --- Planning ---

    // The typed name as a base name: slashes and colons become hyphens, blanks are trimmed, leading
    // full stops dropped; at most 180 characters, and short enough in bytes that every file name
    // made from it stays within the 255 bytes a file name may take.
    [[nodiscard]] static QString nettoyer(const QString& saisie);
    // The new name of the file at `chemin` under `base`, its extension (or ".xmp.avant-pictavo")
    // kept as written.
    [[nodiscard]] static QString nomDeFichier(const QString& base, const QString& chemin);
    // The photo's files that exist: main file, its sidecar and backup, then the same for the
    // companion; each path once.
    [[nodiscard]] static QStringList fichiers(const Photo& photo, const AccesAuDisque& disque = AccesAuDisque::reel());
    // Numbering order: dated photos first, by date, then by file name as a file browser sorts.
    [[nodiscard]] static bool passeAvant(const Photo& a, const Photo& b);
    // The photos numbered from `depart` on `chiffres` digits after `base`, in numbering order.
    [[nodiscard]] static QList<Projet> apercu(const QList<std::shared_ptr<Photo>>& photos, const QString& base,
        int depart, int chiffres, const AccesAuDisque& disque = AccesAuDisque::reel());
    // One project per (photo, proposed name), a name given up by a photo of the list being free
    // for another one.
    [[nodiscard]] static QList<Projet> projets(const QList<std::pair<std::shared_ptr<Photo>, QString>>& noms,
        const AccesAuDisque& disque = AccesAuDisque::reel());
    // The project of one photo under a cleaned base; `nomsPris` are lower-cased bases already given,
    // `cheminsLiberes` lower-cased paths that their photos leave.
    [[nodiscard]] static Projet projet(const std::shared_ptr<Photo>& photo, const QString& base,
        const QSet<QString>& nomsPris, const QSet<QString>& cheminsLiberes,
        const AccesAuDisque& disque = AccesAuDisque::reel());
    // Gives the photos of the import batch `ancien` the trimmed name `nouveau`; the number changed.
    static int renommerLeLot(const QString& ancien, const QString& nouveau, const QList<std::shared_ptr<Photo>>& photos,
        ModelContext& contexte);

    // --- Applying ---

    // Moves the files of the projects that change something and updates their records; the
    // journal stays behind when files were left out of place or the save failed.
    static Bilan appliquer(
        const QList<Projet>& projets, ModelContext& contexte, const AccesAuDisque& disque = AccesAuDisque::reel());
    // The folder of the journals (the application's folder).
    [[nodiscard]] static QString dossierDesJournaux();

    // --- Replay at start ---

    // Puts back in order the files of every journal left behind; the number of files put back
    // under their former names. Journals are replayed newest first.
    static int remettreEnOrdre(ModelContext& contexte, const AccesAuDisque& disque = AccesAuDisque::reel());
    // The journals waiting in the folder, newest first.
    [[nodiscard]] static QStringList journauxEnAttente();
    // The paths the last replay could not put back, and the journals it could not read.
    [[nodiscard]] static QStringList restes();
};
