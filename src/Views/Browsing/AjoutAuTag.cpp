// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/AjoutAuTag.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/Restauration.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

qsizetype ajouterAuTag(const QList<QUuid>& photos, const QString& tag, ModelContext& contexte, QUndoStack* pile)
{
    auto trouvees = photosAvecIdentifiants(QSet<QUuid>(photos.cbegin(), photos.cend()), contexte);
    if (!trouvees)
        return 0;
    QHash<QUuid, QStringList> avant;
    QHash<QUuid, QStringList> apres;
    for (const auto& photo : *trouvees) {
        QStringList etiquettes = photo->etiquettes();
        if (etiquettes.contains(tag))
            continue;
        avant.insert(photo->identifier(), etiquettes);
        etiquettes.append(tag);
        apres.insert(photo->identifier(), etiquettes);
        photo->setEtiquettes(etiquettes);
    }
    if (avant.isEmpty())
        return 0;
    Enregistrement::save(contexte);
    ModelContext* c = &contexte;
    Annulations::inscrire(
        u"Ajout au tag"_s, pile, [=] { restaurerListe(avant, *c, &Photo::setEtiquettes); },
        [=] { restaurerListe(apres, *c, &Photo::setEtiquettes); });
    return avant.size();
}
