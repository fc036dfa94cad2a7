// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The local files of the send queue: what travels with a photo, the work folder of the batches
// and the item folders inside it. Safe on any thread.

// The folder "Pictavo-envoi" in the user's own temporary folder (dossierTemporaireDeLUtilisateur), under which every
// batch has its own.
[[nodiscard]] QString dossierDEnvoi();

// Deletes the send work folder left by an earlier run, with all it holds; a failure (no such
// folder included) is ignored. Called once at start-up.
void nettoyerLeDossierDEnvoi();

// The files that travel with a photo, in order: the main file, the twin when it exists on disk,
// then the existing sidecar of whichever of the two is a RAW file (never twice).
[[nodiscard]] QStringList fichiersAEnvoyer(const QString& principal, const std::optional<QString>& jumeau);

// The names a photo's files take on the server once prepared: those of fichiersAEnvoyer, plus
// the sidecar the metadata writer makes beside a RAW file that has none yet.
[[nodiscard]] QStringList nomsDistantsPrevus(const QString& principal, const std::optional<QString>& jumeau);

// The size of a local file in bytes; 0 when it cannot be read.
[[nodiscard]] qint64 tailleDuFichierLocal(const QString& chemin);

// The files of a prepared item folder in upload order: hidden files and sidecar backups left
// out, images by name (code-point order), then the sidecars by name. Empty when the folder cannot
// be read.
[[nodiscard]] QStringList fichiersPrets(const QString& dossier);

// Removes the file or folder with all it holds; any failure is ignored.
void supprimerSansErreur(const QString& chemin);
