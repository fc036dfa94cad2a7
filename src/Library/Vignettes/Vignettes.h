// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class ModelContainer;
struct ConfigurationDuStockage;

// Thumbnail files: one JPEG per photo, named by the photo's identifier in upper case followed by
// ".jpg", in one process-wide folder. There is no index: the file exists or it does not. Every
// function here is synchronous, reports no error to the user and may run on any thread.

// The thumbnail folder. Until it is configured: "Vignettes Pictavo" in the application folder
// ($XDG_DATA_HOME/Pictavo).
[[nodiscard]] QString dossierDesVignettes();

// Replaces the thumbnail folder (the application start, through configurerLeDossierDesVignettes;
// the uninstall command, which points it at the in-memory folder).
void definirLeDossierDesVignettes(const QString& dossier);

// Sets the thumbnail folder from the container's store: "Vignettes Pictavo" beside the store
// file, or "Vignettes Pictavo en mémoire" in the user's own temporary folder
// (dossierTemporaireDeLUtilisateur) for a store in memory (or at
// "/dev/null"). Called once at start, before the thumbnail move begins.
void configurerLeDossierDesVignettes(const ModelContainer& conteneur);

// The thumbnail folder of a store with this configuration.
[[nodiscard]] QString dossierDesVignettesPour(const ConfigurationDuStockage& configuration);

// The folder an in-memory store's thumbnails go to.
[[nodiscard]] QString dossierDesVignettesEnMemoire();

// Path of the thumbnail file of a photo, in the current thumbnail folder.
[[nodiscard]] QString cheminDeLaVignette(const QUuid& identifiant);

// Writes the JPEG bytes atomically (a temporary file moved into place), creating the folder when
// needed. False only when the file could not be written; an earlier file is then left as it was.
bool ecrireLaVignette(const QByteArray& jpeg, const QUuid& identifiant);

// Removes the thumbnail files of the photos, in order. A missing file, or one that cannot be
// removed, is skipped silently.
void supprimerLesVignettes(const QList<QUuid>& identifiants);

// Sets the modification date of the photo's thumbnail file to now, when the file exists. A missing
// file is not created; an error is ignored.
void toucherLaVignette(const QUuid& identifiant);

// Thumbnails older than their photo's files.
namespace VignettesPerimees {

struct Fiche {
    QUuid id;             // the photo's identifier
    QStringList fichiers; // paths of the photo's files (main file, twin)
};

// The identifiers whose thumbnail file is older than the latest of the photo's files by strictly
// more than `marge` seconds, in the order of `fiches`. A photo without a thumbnail file, or none
// of whose files can be read, is never stale.
[[nodiscard]] QList<QUuid> perimees(const QList<Fiche>& fiches, double marge);

} // namespace VignettesPerimees
