// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/RetoursDeConnexion.h"

// Emits the "pictavo" addresses found among launch arguments through one object that is never
// deleted; receivers must connect beforehand, since a signal is not kept.
RetoursDeConnexion& RetoursDeConnexion::centre()
{
    static RetoursDeConnexion* const centre = new RetoursDeConnexion;
    return *centre;
}

void RetoursDeConnexion::recevoir(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        const QUrl adresse(argument, QUrl::StrictMode);
        if (adresse.isValid() && adresse.scheme() == u"pictavo")
            Q_EMIT centre().adresseRecue(adresse);
    }
}
