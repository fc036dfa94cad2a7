// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/AdresseAOuvrir.h"

#include "Models/Langues/LangueInterface.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

namespace AdresseAOuvrir {

// Lets an address reach a browser only after it has passed the check: ouvrir asks refus first and
// stops on its message. Both functions answer nullopt for success and a translated sentence for
// failure.
std::optional<QString> refus(const QUrl& adresse)
{
    const QString schema = adresse.scheme();
    // An address with a web scheme but nothing after it, such as "https:", is refused for its
    // empty host.
    if (adresse.isValid() && (schema == u"https" || schema == u"http") && !adresse.host().isEmpty())
        return std::nullopt;
    return traduire(u"Le service a donné une adresse qui n'est pas une page web : elle n'a pas été ouverte."_s);
}

std::optional<QString> ouvrir(const QUrl& adresse, const std::function<bool(const QUrl&)>& navigateur)
{
    if (auto message = refus(adresse))
        return message;
    const bool ouvert = navigateur ? navigateur(adresse) : QDesktopServices::openUrl(adresse);
    if (ouvert)
        return std::nullopt;
    return traduire(u"Le navigateur web n'a pas pu être ouvert."_s);
}

} // namespace AdresseAOuvrir
