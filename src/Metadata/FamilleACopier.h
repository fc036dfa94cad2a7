// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

class Photo;

// Copies of a photo's files into a folder the user chose, before metadata is written into the
// copies. An original is never modified or moved, and a copy never lands on a file of the library
// (an original, a RAW original's sidecar or its backup) nor on a file an earlier photo of the same
// batch wrote. Files in the way go to the Trash, never deleted. Paths in `usedPaths` and
// `protectedPaths` are lower-cased (see formeComparable). Main thread.
namespace MetadataWriter {

// Why the files of a photo could not be copied; `texte` is already translated.
struct CopieImpossible {
    QString texte;
    friend bool operator==(const CopieImpossible&, const CopieImpossible&) = default;
};

// One photo's files to copy.
struct FamilleACopier {
    QString source;                // the main file
    std::optional<QString> jumeau; // the twin, when the photo has one
    QString destination;           // the folder, links resolved and path cleaned
    QStringList aCopier;           // main file, twin, then the sidecar of each RAW member that has one
    QString origine;               // the main file's name without its extension

    // Throws CopieImpossible when the main file or the twin is missing, or when the folder is the
    // main file's own folder.
    FamilleACopier(const Photo& photo, const QString& dossier);
};

// The path with symbolic links resolved as far as it exists, cleaned, and lower-cased: the form
// in which paths are compared.
[[nodiscard]] QString formeComparable(const QString& chemin);
// The path with symbolic links resolved as far as it exists, then cleaned.
[[nodiscard]] QString cheminResolu(const QString& chemin);

// Where a family copied under `nom` may land: each member's target, then the sidecar targets.
// The name `origine` keeps each member's own file name; any other name keeps each extension.
[[nodiscard]] QStringList targets(const QString& nom, const FamilleACopier& famille);
// For the main file and the twin when RAW: their sidecar under `nom` and that sidecar's backup.
[[nodiscard]] QStringList sidecarTargets(const QString& nom, const FamilleACopier& famille);

// No target of the name is used by the batch or protected, nor (only when adding under a new
// name) already taken by a file.
[[nodiscard]] bool isNameUsable(const QString& nom, const FamilleACopier& famille, const QSet<QString>& usedPaths,
    const QSet<QString>& protectedPaths, bool addUnderNewName);

// A photo's files copied.
struct CopieFaite {
    QString copie;                 // of the main file
    std::optional<QString> jumeau; // of the twin, when the photo has one
    int misALaCorbeille = 0;       // files that were in the way
    bool nouveauNom = false;       // the copies took a numbered name
};

// Copies the photo's files into the folder under their own name when it is usable, else under the
// first usable "<origine>-N" from 2. Files in the way are moved to the Trash. On failure, what was
// already copied stays, and its paths stay in `usedPaths`.
[[nodiscard]] std::variant<CopieFaite, CopieImpossible> copyIntoFolder(const Photo& photo, const QString& dossier,
    QSet<QString>& usedPaths, const QSet<QString>& protectedPaths, bool addUnderNewName);

// How many files the copies of these photos under their own names would find already in the
// folder (each path counted once, letter case ignored). Photos whose family cannot be built add
// nothing. Changes nothing on disk.
[[nodiscard]] int nombreDeCopiesExistantes(const QList<std::shared_ptr<Photo>>& photos, const QString& dossier);

} // namespace MetadataWriter
