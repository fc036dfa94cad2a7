// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <pugixml.hpp>

#include <cstring>

// What the XML layer's sources share about pugixml; included by them alone.
namespace NoeudPugi {

inline QString texte(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The part of a qualified name after its prefix; the whole name without a colon.
inline QStringView apresLePrefixe(QStringView nom)
{
    const qsizetype deuxPoints = nom.indexOf(u':');
    return deuxPoints < 0 ? nom : nom.sliced(deuxPoints + 1);
}

// The name of the attribute that declares a prefix: "xmlns:p", or "xmlns" for the default one.
inline QString declarationDe(QStringView prefixe)
{
    return prefixe.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefixe;
}

// The prefix an attribute declares, when it is a namespace declaration.
inline bool estDeclaration(const pugi::xml_attribute& attribut)
{
    const char* nom = attribut.name();
    return std::strncmp(nom, "xmlns", 5) == 0 && (nom[5] == '\0' || nom[5] == ':');
}

} // namespace NoeudPugi
