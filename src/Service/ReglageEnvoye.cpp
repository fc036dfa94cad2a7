// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ReglageEnvoye.h"

#include "Service/DateDuService.h"

using namespace Qt::StringLiterals;

QJsonObject ReglageEnvoye::versJSON() const
{
    return {
        {u"key"_s, cle},
        {u"value"_s, valeur ? QJsonValue(*valeur) : QJsonValue(QJsonValue::Null)},
        {u"updatedAt"_s, ecrireDateDuService(modifieLe)},
    };
}
