// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/ChampXMP.h"

using namespace Qt::StringLiterals;

QString rawValue(ChampXMP champ)
{
    switch (champ) {
    case ChampXMP::titre: return u"dc:title"_s;
    case ChampXMP::legende: return u"dc:description"_s;
    case ChampXMP::motsCles: return u"dc:subject"_s;
    case ChampXMP::auteur: return u"dc:creator"_s;
    case ChampXMP::credit: return u"photoshop:Credit"_s;
    case ChampXMP::source: return u"photoshop:Source"_s;
    case ChampXMP::droits: return u"dc:rights"_s;
    case ChampXMP::conditions: return u"xmpRights:UsageTerms"_s;
    case ChampXMP::lieuPrecis: return u"Iptc4xmpCore:Location"_s;
    case ChampXMP::ville: return u"photoshop:City"_s;
    case ChampXMP::region: return u"photoshop:State"_s;
    case ChampXMP::pays: return u"photoshop:Country"_s;
    case ChampXMP::codePays: return u"Iptc4xmpCore:CountryCode"_s;
    case ChampXMP::dateDeVue: return u"photoshop:DateCreated"_s;
    case ChampXMP::autorisationModele: return u"plus:ModelReleaseStatus"_s;
    case ChampXMP::autorisationPropriete: return u"plus:PropertyReleaseStatus"_s;
    case ChampXMP::genre: return u"Iptc4xmpCore:IntellectualGenre"_s;
    case ChampXMP::categorie: return u"photoshop:Category"_s;
    case ChampXMP::categoriesSupp: return u"photoshop:SupplementalCategories"_s;
    case ChampXMP::sourceNumerique: return u"Iptc4xmpExt:DigitalSourceType"_s;
    }
    Q_UNREACHABLE();
    return {};
}
