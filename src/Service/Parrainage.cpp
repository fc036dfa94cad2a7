// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Parrainage.h"

#include "Service/LectureDeReponse.h"

// Reads a referral reply; a field that does not read becomes an empty code, 20 percent or 0
// referrals.
Parrainage Parrainage::depuisJSON(const QJsonObject& objet)
{
    using namespace LectureDeReponse;
    return Parrainage{texte(objet, u"code").value_or(QString()), entier(objet, u"percent").value_or(20),
        entier(objet, u"referrals").value_or(0)};
}
