// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/LogicielsLibres.h"

using namespace Qt::StringLiterals;

// Builds the text line for each library record; the name comes from the address, so the record's
// own name is a fallback.
QString LogicielsLibres::nomAffiche(const LogicielLibre& logiciel)
{
    // Skipping empty parts makes a trailing slash harmless: "host/lib/" still gives "lib".
    const QStringList morceaux = logiciel.adresse.split(u'/', Qt::SkipEmptyParts);
    return morceaux.isEmpty() ? logiciel.nom : morceaux.last();
}

QString LogicielsLibres::ligneDeLogiciel(const LogicielLibre& logiciel)
{
    return u"• "_s + nomAffiche(logiciel) + u' ' + logiciel.version + u" — "_s + logiciel.licence + u"\n  "_s
        + logiciel.titulaires + u"\n  "_s + logiciel.adresse;
}
