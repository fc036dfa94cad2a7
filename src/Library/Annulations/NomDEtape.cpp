// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/NomDEtape.h"

#include "Models/Langues/LangueInterface.h"

namespace Annulations {

// Holds a step name as untranslated keys and picks its form when texte() is called: counted, plain
// or filled with labels.
NomDEtape::NomDEtape(QString francais) : cle(std::move(francais)) {}

NomDEtape::NomDEtape(QString format, QStringList libelles) : cle(std::move(format)), libelles(std::move(libelles)) {}

NomDEtape NomDEtape::selonLeNombre(qint64 nombre, QString singulier, QString pluriel)
{
    NomDEtape nom(std::move(singulier));
    nom.pluriel = std::move(pluriel);
    nom.nombre = nombre;
    return nom;
}

QString NomDEtape::texte() const
{
    // Tests whether a count was given, not its value: a count of 0 still takes the counted form.
    if (nombre)
        return formaterSelonLeNombre(*nombre, cle, pluriel);
    // Without labels the key is translated as it stands, with no placeholder filled.
    if (libelles.isEmpty())
        return traduire(cle);
    QList<ArgumentDeFormat> arguments;
    arguments.reserve(libelles.size());
    for (const QString& libelle : libelles)
        arguments.push_back(traduire(libelle));
    return formaterTraduit(cle, arguments);
}

} // namespace Annulations
