// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ReglageEnvoye.h"

#include "Service/DateDuService.h"

using namespace Qt::StringLiterals;

// Builds the JSON item of one setting; a missing value is written as an explicit null, so "value"
// is present in both cases.
ObjetJsonOrdonne ReglageEnvoye::versJSON() const
{
    ObjetJsonOrdonne objet{{u"key"_s, cle}};
    if (valeur)
        objet.ajouter(u"value"_s, *valeur);
    else
        objet.ajouter(u"value"_s, QJsonValue(QJsonValue::Null));
    objet.ajouter(u"updatedAt"_s, ecrireDateDuService(modifieLe));
    return objet;
}
