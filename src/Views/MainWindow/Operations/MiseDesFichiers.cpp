// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Operations/MiseDesFichiers.h"

#include "Files/Renommage/RenameService.h"
#include "Models/Erreurs/ErreurSysteme.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/NomDeFichierAffiche.h"

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace MiseDesFichiers {

// Moves photos' files one at a time, gathering each photo's moves in a list of its own that joins
// the report only once all of them succeeded. The caller then removes from the library just the
// photos the report names, and keeps its moves for the undo.
BilanDeLaCorbeille mettreALaCorbeille(const QList<std::shared_ptr<Photo>>& photos, const Mettre& mettre,
    const AccesAuDisque& disque, const Remettre& remettre)
{
    // With files A, B and C where C fails, A and B are put back. If B cannot return, B alone is
    // added to `deplacements`, and the photo goes to `echecs`, not to `aRetirer`.
    BilanDeLaCorbeille bilan;
    for (const auto& photo : photos) {
        QList<Corbeille::Deplacement> deLaPhoto;
        std::optional<QString> raison;
        for (const QString& fichier : RenameService::fichiers(*photo, disque)) {
            const Trash::MiseALaCorbeille mise = mettre(fichier);
            if (!mise.reussie()) {
                raison = mise.erreur.isEmpty() ? messagePourErreur(ErreurSysteme::depuisErrno(ENOENT))
                                               : messagePourErreur(ErreurSysteme::autre(mise.erreur));
                break;
            }
            deLaPhoto.push_back({fichier, mise.dansLaCorbeille});
        }
        if (!raison) {
            bilan.deplacements += deLaPhoto;
            bilan.aRetirer.push_back(photo);
            continue;
        }
        // The photo stays: its files moved so far come back, one by one so that what cannot
        // come back stays listed for the step.
        for (const Corbeille::Deplacement& deplacement : deLaPhoto)
            if (remettre({deplacement}) == 0)
                bilan.deplacements.push_back(deplacement);
        bilan.echecs.push_back(joindreParTirets({nomDeFichierAffiche(photo->fileName()), *raison}));
    }
    return bilan;
}

// The separator follows the interface language at the time of the call, and no failures give an
// empty text.
QString messageDesEchecs(const QStringList& echecs)
{
    const QString separateur = langueCourante() == LangueInterface::chinois ? u"、"_s : u", "_s;
    if (echecs.size() < 4)
        return echecs.join(separateur);
    return echecs.mid(0, 3).join(separateur) + u"…"_s;
}

} // namespace MiseDesFichiers
