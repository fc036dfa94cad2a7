// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/EnregistrementAvantDeSortir.h"

#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ModelContext.h"

namespace {

// The batch works still queued, and a save in slices under way, stand for edits the window shows
// already: they are written first, whole.
void terminerLesTravauxEnCours(ModelContext& contexte)
{
    FileDesLots::terminer();
    if (contexte.sauvegardeEnCours())
        (void)Enregistrement::save(contexte);
}

} // namespace

std::optional<qsizetype> enregistrerAvantDeSortir(ModelContext& contexte)
{
    terminerLesTravauxEnCours(contexte);
    if (Enregistrement::shared().echecsDeSuite() < 1 || !contexte.hasChanges())
        return std::nullopt;
    if (Enregistrement::save(contexte))
        return std::nullopt;
    return contexte.nombreEnAttente<Photo>();
}

std::optional<qsizetype> enregistrerAvantLaFin(ModelContext& contexte)
{
    terminerLesTravauxEnCours(contexte);
    if (!contexte.hasChanges() || Enregistrement::save(contexte))
        return std::nullopt;
    return contexte.nombreEnAttente<Photo>();
}
