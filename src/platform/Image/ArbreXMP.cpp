// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/ArbreXMP.h"

#include "platform/Image/EspacesDeNomsXMP.h"
#include "platform/Image/Exiv2Prive.h"

#include <exiv2/error.hpp>
#include <exiv2/properties.hpp>

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The prefix of EspacesDeNomsXMP for the namespace the library binds to `prefixe`, else `prefixe`.
QString prefixeCanonique(const QString& prefixe)
{
    if (prefixe.isEmpty())
        return prefixe;
    QString uri;
    try {
        uri = QString::fromStdString(Exiv2::XmpProperties::ns(prefixe.toStdString()));
    } catch (const Exiv2::AnyError&) {
        return prefixe;
    }
    for (const auto& espace : EspacesDeNomsXMP::tous()) {
        if (espace.uri == uri)
            return espace.prefixe;
    }
    return prefixe;
}

void canoniser(BaliseXMP& balise)
{
    balise.prefixe = prefixeCanonique(balise.prefixe);
    if (balise.type == BaliseXMP::Type::alternative) {
        // The library keeps an alternative as a map keyed by language; x-default leads in files.
        std::stable_partition(balise.elements.begin(), balise.elements.end(),
            [](const BaliseXMP& entree) { return entree.langue.compare(u"x-default"_s, Qt::CaseInsensitive) == 0; });
    }
    for (BaliseXMP& element : balise.elements)
        canoniser(element);
}

} // namespace

QList<BaliseXMP> proprietesXMP(const MetadonneesDImage& metadonnees)
{
    QList<BaliseXMP> proprietes;
    QSet<QString> vues;
    for (const auto& donnee : metadonnees.interne().xmp) {
        // "Xmp.<prefix>.<name>[...]/..." : the top-level property is the name up to its first step.
        const QString cle = QString::fromStdString(donnee.key());
        const qsizetype point = cle.indexOf(u'.', 4);
        if (!cle.startsWith(u"Xmp."_s) || point < 0)
            continue;
        qsizetype finDuNom = point + 1;
        while (finDuNom < cle.size() && cle[finDuNom] != u'[' && cle[finDuNom] != u'/')
            ++finDuNom;
        const QString nom = cle.mid(4, point - 4) + u':' + cle.mid(point + 1, finDuNom - point - 1);
        if (vues.contains(nom))
            continue;
        vues.insert(nom);
        if (auto balise = metadonnees.balise(nom)) {
            canoniser(*balise);
            proprietes.append(*balise);
        }
    }
    return proprietes;
}
