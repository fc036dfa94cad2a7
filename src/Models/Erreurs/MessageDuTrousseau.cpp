// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Erreurs/MessageDuTrousseau.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::StringLiterals;

QString messagePourErreur(const ErreurDeTrousseau& erreur)
{
    switch (erreur.cause) {
    case ErreurDeTrousseau::Cause::injoignable:
        return traduire(u"Le trousseau de clés est injoignable : aucun service de secrets ne répond."_s);
    case ErreurDeTrousseau::Cause::verrouille:
        return traduire(u"Le trousseau de clés est verrouillé : déverrouillez-le, puis recommencez."_s);
    case ErreurDeTrousseau::Cause::autre:
        if (erreur.description.isEmpty())
            return traduire(u"Le trousseau de clés a refusé l'opération."_s);
        return formaterTraduit(u"Le trousseau de clés a refusé l'opération : %@"_s, {erreur.description});
    }
    Q_UNREACHABLE();
    return {};
}
