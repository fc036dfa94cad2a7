// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/IssueDeConnexion.h"

#include "Service/LectureDeReponse.h"

// Builds a sign-in outcome from the service's reply. Without a token text or an account object
// there is no outcome; the other values fall back to defaults.
std::optional<IssueDeConnexion> IssueDeConnexion::depuisJSON(const QJsonObject& objet, const QString& emailParDefaut)
{
    using namespace LectureDeReponse;
    const auto token = texte(objet, u"token");
    const auto compte = LectureDeReponse::objet(objet, u"account");
    if (!token || !compte)
        return std::nullopt;
    std::optional<Parrainage> parrainage;
    // An empty "referral" object still gives a Parrainage of {false, none, 20}.
    if (const auto lu = LectureDeReponse::objet(objet, u"referral"))
        parrainage = Parrainage{
            booleen(*lu, u"applied").value_or(false), texte(*lu, u"error"), entier(*lu, u"percent").value_or(20)};
    return IssueDeConnexion{
        *token, texte(*compte, u"email").value_or(emailParDefaut), entier(*compte, u"credits").value_or(0), parrainage};
}
