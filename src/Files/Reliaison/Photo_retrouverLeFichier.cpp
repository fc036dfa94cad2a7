// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"

#include "Files/Import/ImportService.h"
#include "Library/Disque/SignetsDeFichiers.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "platform/Bookmarks/SignetDeFichier.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QFileInfo>

// Finds a photo's file again through its stored bookmark and brings the record in line with where
// the file is now. Each early return leaves the record untouched: no bookmark, unreadable bookmark
// data, a bookmark that resolves to nothing, or a resolved path where nothing exists.
bool Photo::retrouverLeFichier()
{
    const std::optional<QByteArray> donnees = bookmark();
    if (!donnees)
        return false;
    const std::optional<SignetDeFichier> signet = SignetDeFichier::depuisDonnees(*donnees);
    if (!signet)
        return false;
    const std::optional<QString> chemin = signet->resoudre();
    if (!chemin || !SystemeDeFichiers::existe(*chemin))
        return false;

    // The companion is looked for while filePath() still gives the old place, so this comes before
    // setFilePath.
    if (const auto jumeau = ImportService::chercherLeJumeau(filePath(), companionPath(), *chemin))
        setCompanionPath(*jumeau);
    setFilePath(*chemin);
    setFileName(QFileInfo(*chemin).fileName());
    setFileIsMissing(false);
    // The bookmark names another place than where the file is now: it is made again.
    if (*chemin != signet->chemin && modelContext() != nullptr)
        enregistrerLesSignets({{identifier(), *chemin}}, modelContext()->container().shared_from_this());
    const std::optional<QString> erreur = analysisError();
    // Only the missing-file error is cleared, compared with its translations because the message
    // is stored as text; a photo that failed for another reason keeps its status.
    if (depuisRawValue<PhotoStatus>(statusRaw()) == PhotoStatus::erreur && erreur
        && toutesLesTraductions(QStringLiteral("Fichier introuvable à l'emplacement d'origine.")).contains(*erreur)) {
        setStatusRaw(rawValue(PhotoStatus::aTraiter));
        setAnalysisError(std::nullopt);
    }
    return true;
}
