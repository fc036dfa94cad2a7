// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's own folder under the temporary folder ("pictavo-<uid>", mode 0700), where the
// program keeps its work files (send copies, thumbnails of a store in memory): another user can
// neither plant files there nor read them. A path already there is used only when it is a real
// folder (not a link) owned by this user with no access for others; otherwise it is refused and
// a fresh private folder made for this process takes its place. Safe on any thread.
[[nodiscard]] QString dossierTemporaireDeLUtilisateur();

// What is found at the per-user path, as lstat tells it.
struct EtatDuDossierTemporaire {
    bool existe = false;
    bool estUnLien = false;
    bool estUnDossier = false;
    unsigned proprietaire = 0;
    unsigned mode = 0; // permission bits
};

// Whether a folder found in that state may be used by the user `utilisateur`.
[[nodiscard]] bool dossierTemporaireAcceptable(const EtatDuDossierTemporaire& etat, unsigned utilisateur);

// Tests only: the folder for a temporary folder `base`, checked anew at every call.
[[nodiscard]] QString dossierTemporaireDeLUtilisateurSous(const QString& base);
