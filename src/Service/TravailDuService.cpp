// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/TravailDuService.h"

#include "Service/LectureDeReponse.h"

// Reads a service reply: no `fields` object gives no result, while a charge that can't be read
// counts as 1 and a balance as 0.
std::optional<TravailDuService> TravailDuService::depuisJSON(const QJsonObject& objet)
{
    using namespace LectureDeReponse;
    const auto fields = LectureDeReponse::objet(objet, u"fields");
    if (!fields)
        return std::nullopt;
    return TravailDuService{
        *fields, entier(objet, u"creditsCharged").value_or(1), entier(objet, u"credits").value_or(0)};
}
